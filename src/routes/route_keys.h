// Route keys and the external sort: one key line per entry into "net_tree.tm1", sorted by the
// platform's sort command into "net_tree.tm2".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nodelist/node_table.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace net_tree {

/// The key of entry `index`: the route from the root down to it, one " ####" field per level.
/// The route is followed through the servers of a pruned table, so every server is in it.
/// Throws Failure kIndexOutOfRange when the entry's level is above kMaxLevel.
std::string RouteKey(const NodeTable& table, std::int16_t index);

/// The keys of all entries of a pruned table, in table order; fails as RouteKey does.
std::vector<std::string> RouteKeys(const NodeTable& table);

/// Writes an empty line to the console and `tree_file`, the keys of all entries into
/// "net_tree.tm1", makes "net_tree.tm2" anew and empty for the sort command's output, runs the
/// sort command and deletes "net_tree.tm1".
void WriteAndSortRouteKeys(Platform& platform, OutputFile& tree_file, const NodeTable& table);

}  // namespace net_tree
