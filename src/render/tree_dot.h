// The tree as a Graphviz digraph.
#pragma once

#include <string>

#include "tree/tree_model.h"

namespace net_tree {

/// A digraph, in UTF-8 and ended by a line break, read left to right like the console tree:
/// one vertex "n<number>" per node labelled with its number and modem code, one edge from each
/// server to each node below it. Vertices and edges follow the drawing order, which takes each
/// node before the nodes below it, and `ordering=out` keeps the siblings in that order.
std::string FormatTreeAsDot(const TreeModel& tree);

}  // namespace net_tree
