// The raw tree lines of a pruned table made in memory, for a run that writes no file.
#pragma once

#include <string>
#include <vector>

#include "nodelist/node_table.h"

namespace net_tree {

/// The raw tree lines the tree phase makes of `table` through its temporary files and the sort
/// command, made without either: the route keys put in plain byte order, as the sort command
/// puts them under LC_ALL=C, and transformed. Fails as the route keys and the transformation do
/// (a route deeper than kMaxLevel is kIndexOutOfRange at kRouteTooDeep).
std::vector<std::string> TreeLinesInMemory(const NodeTable& table);

}  // namespace net_tree
