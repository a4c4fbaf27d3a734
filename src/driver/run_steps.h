// Steps that the draw run and the reviews share: the node list's name, the node table made with
// its failure named, the notices of a list read, and text written to standard output.
#pragma once

#include <cstdint>
#include <string_view>

#include "nodelist/node_table.h"
#include "platform/byte_sink.h"
#include "platform/console.h"
#include "routes/read_list.h"

namespace net_tree {

inline constexpr std::string_view kNodeListName = "bbslist.net";

/// A new node table for `capacity` entries; no memory for it is Failure kOutOfMemory at
/// kAllocateTables.
NodeTable AllocateTables(std::int16_t capacity);

/// Writes each notice of `list` to the error stream, "net_tree: " before it.
void WriteNotices(Console& console, const ReadList& list);

/// Writes `text` to standard output; a refused write is Failure at kWriteDocument.
void WriteDocument(ByteSink& out, std::string_view text);

}  // namespace net_tree
