// The tree of a pruned table made in memory, for a run that writes no file.
#pragma once

#include "nodelist/node_table.h"
#include "tree/tree_model.h"

namespace net_tree {

/// The tree the tree phase makes of `table` through its temporary files and the sort command,
/// made without either: the route keys put in plain byte order, as the sort command puts them
/// under LC_ALL=C, and transformed. Fails as the route keys and the transformation do (a route
/// deeper than kMaxLevel is kIndexOutOfRange at kRouteTooDeep).
TreeModel TreeInMemory(const NodeTable& table);

}  // namespace net_tree
