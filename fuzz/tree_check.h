// Reads the drawn tree back from its output lines and checks its grid and its connectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace net_tree {

struct DrawnNode {
  std::int16_t node_number = 0;
  /// The node the drawing connects it to; none for the root in the first cell of line 1.
  std::optional<std::int16_t> parent;
  /// 1-based: the cell is the node's level.
  std::size_t line = 0;
  std::size_t cell = 0;
  /// The code field behind the cell: a modem code for nodes above 0, three blanks otherwise.
  std::string code;
};

/// Checks the output lines of the tree (cells with their code fields) and gives its nodes in
/// drawing order. Aborts when a line leaves the grid of 5-character cells and 3-character code
/// fields, when a line does not have the shape of a tree line, or when a connector does not
/// agree with the line below it.
std::vector<DrawnNode> ReadDrawnTree(const std::vector<std::string>& output_lines);

}  // namespace net_tree
