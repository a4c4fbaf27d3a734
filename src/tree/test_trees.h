// Test helper: tree models built by hand, node by node in drawing order.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tree/tree_lines.h"
#include "tree/tree_model.h"

namespace net_tree {

/// A node of a tree built by hand: its number, its modem code and the position of the node
/// above it among the nodes before it (-1 for a node at level 1).
struct HandNode {
  std::int16_t node_number = 0;
  std::string_view modem_code;
  int above = -1;
};

/// The tree of `nodes` in drawing order, placed as the transformation places them: a node
/// right after the node above it follows it on its line, any other node (the first aside)
/// starts a line of its own.
TreeModel TreeOf(const std::vector<HandNode>& nodes);

/// The lines as strings of their own.
std::vector<std::string> UnpackedLines(const PackedLines& lines);

}  // namespace net_tree
