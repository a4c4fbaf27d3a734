/*
 * Builds a TreeModel from a hand-written node list, deriving level, server and line starts from
 * each node's place above, and copies packed lines into strings for comparison.
 */
#include "tree/test_trees.h"

#include <cassert>
#include <cstddef>

namespace net_tree {

TreeModel TreeOf(const std::vector<HandNode>& nodes) {
  TreeModel tree;
  for (std::size_t place = 0; place < nodes.size(); ++place) {
    const HandNode& hand = nodes[place];
    // The node above must already be in the tree, as its number and level are read below.
    assert(hand.above < static_cast<int>(place));
    TreeModelNode node;
    node.node_number = hand.node_number;
    node.modem_code = hand.modem_code;
    node.level = 1;
    if (hand.above >= 0) {
      const TreeModelNode& above = tree.nodes()[static_cast<std::size_t>(hand.above)];
      node.above = static_cast<std::size_t>(hand.above);
      node.server = above.node_number;
      node.level = static_cast<std::int16_t>(above.level + 1);
    }
    // With above 0, the node at place 1 stays on the line; one at place 3 starts another.
    node.starts_line = place > 0 && hand.above != static_cast<int>(place) - 1;
    tree.Add(node);
  }
  return tree;
}

std::vector<std::string> UnpackedLines(const PackedLines& lines) {
  std::vector<std::string> unpacked;
  unpacked.reserve(lines.size());
  for (std::size_t index = 0; index < lines.size(); ++index) unpacked.emplace_back(lines[index]);
  return unpacked;
}

}  // namespace net_tree
