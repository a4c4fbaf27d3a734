// Sorted route transformation: the sorted keys become the tree model, whose raw tree lines go
// through "net_tree.tm3", which is read back.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/node_table.h"
#include "platform/files.h"
#include "routes/route_keys.h"
#include "text/layout.h"
#include "tree/tree_lines.h"
#include "tree/tree_model.h"

namespace net_tree {

/// The tree of sorted route keys: each field of a key is placed at its level, a node not yet
/// placed at that level on the route open so far either follows the node before it on its line
/// or, when the level already holds another node, starts a new line. Every node of the tree
/// once, with the modem code of its entry in `table`. A node 0 is told apart from an empty
/// level, so the nodes after it at its level start lines of their own. Throws Failure
/// kIndexOutOfRange for a field beyond kMaxLevel, kOverflow for a field whose value does not
/// fit 16 bits.
TreeModel TransformSortedKeys(std::span<const std::string_view> sorted_keys,
                              const NodeTable& table);

/// The tree, and its raw tree lines as the tree line file gives them back.
struct LoadedTree {
  TreeModel tree;
  PackedLines lines;
};

/// Transforms the sorted route keys, the checked lines of "net_tree.tm2", and lets go of them;
/// writes the raw tree lines to "net_tree.tm3", deletes "net_tree.tm2", reads "net_tree.tm3"
/// back, checks that it holds the lines written and nothing more (Failure kDeviceIoError
/// otherwise), deletes it and gives the tree with those lines.
LoadedTree TransformAndLoadRoutes(Files& files, SortedRouteFile sorted, const NodeTable& table);

/// The tree of the sorted keys and its raw tree lines, as TransformAndLoadRoutes makes them,
/// before they go through a file; fails as TransformSortedKeys does.
LoadedTree TransformRoutes(std::span<const std::string_view> sorted_keys, const NodeTable& table);

/// The rest of TransformAndLoadRoutes for a tree that TransformRoutes made: "net_tree.tm3" made,
/// the raw lines through it, "net_tree.tm2" deleted between, with the same failures.
LoadedTree LoadRoutes(Files& files, LoadedTree transformed);

}  // namespace net_tree
