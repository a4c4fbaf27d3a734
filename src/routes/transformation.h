// Sorted route transformation: the sorted keys become the raw tree lines, through
// "net_tree.tm3", which is read back into memory.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace net_tree {

/// Raw tree lines (CP437) for sorted route keys, one line per "└" cell plus the first.
std::vector<std::string> TransformSortedKeys(const std::vector<std::string>& sorted_keys);

/// Reads "net_tree.tm2", writes the raw tree lines to "net_tree.tm3", deletes "net_tree.tm2",
/// reads "net_tree.tm3" back, deletes it and gives its lines (at least one).
std::vector<std::string> TransformAndLoadRoutes(Files& files);

}  // namespace net_tree
