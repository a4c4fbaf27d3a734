// Sorted route transformation: the sorted keys become the raw tree lines, through
// "net_tree.tm3", which is read back into memory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/files.h"

namespace net_tree {

/// Tree lines never outnumber the entries of the node table.
inline constexpr std::size_t kTreeLineCapacity = 1000;

/// Raw tree lines (CP437) for sorted route keys: the first line, and one more line for every
/// node that starts its own line behind a "└" cell. Always at least one line. A node 0 is told
/// apart from an empty level, so the nodes after it at its level start lines of their own.
/// Throws Failure kIndexOutOfRange for a field beyond kMaxLevel, kOverflow for a field whose
/// value does not fit 16 bits.
std::vector<std::string> TransformSortedKeys(const std::vector<std::string>& sorted_keys);

/// Reads "net_tree.tm2", writes the raw tree lines to "net_tree.tm3", deletes "net_tree.tm2",
/// reads "net_tree.tm3" back, deletes it and gives its lines (at least one).
std::vector<std::string> TransformAndLoadRoutes(Files& files);

}  // namespace net_tree
