// The tree model: the network's tree as the transformation of the sorted route keys places it,
// the one value that the drawing, the tree output, the documents and the check are made from.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace net_tree {

/// One node of the tree, where the drawing shows it.
struct TreeModelNode {
  std::int16_t node_number = 0;
  /// The node directly above this one, its server; 0 for a node at level 1 (the root).
  std::int16_t server = 0;
  /// Nodes from the root down to this one, 1 for the root; the node stands in cell level - 1
  /// (counted from 0) of its tree line.
  std::int16_t level = 0;
  /// The modem code of the node's entry ("{H}"): a view of the program's constant codes.
  /// Empty for a number that no entry of the node table holds.
  std::string_view modem_code;
  /// The tree line the node is drawn on, 0 for the first.
  std::size_t line = 0;
  /// True when the node starts its own tree line behind a corner ("└"), under an earlier
  /// node of its server; false when it follows its server on the server's line ("─"), as the
  /// first node below it does, and for the first node of the first line.
  bool starts_line = false;
  /// Position in TreeModel::nodes() of the node above it; none at level 1.
  std::optional<std::size_t> above;

  bool operator==(const TreeModelNode&) const = default;
};

/// The tree: every node once, in drawing order (line by line, left to right), which is the
/// order of a walk down the tree that takes each node before the nodes below it and the nodes
/// below a server in the byte order of their route keys.
class TreeModel {
 public:
  /// The nodes in drawing order.
  const std::vector<TreeModelNode>& nodes() const { return nodes_; }
  /// Tree lines the drawing has: at least one, an empty one for a tree without nodes.
  std::size_t line_count() const { return line_count_; }

  /// Positions in nodes() of the nodes directly below the node at `place` (every node at
  /// level 1 for none), in drawing order.
  std::vector<std::size_t> Below(std::optional<std::size_t> place) const;

  /// Room for `count` nodes.
  void Reserve(std::size_t count) { nodes_.reserve(count); }

  /// Appends a node that follows the last one on its line (starts_line false) or starts the
  /// next line (starts_line true). `above` must be an earlier position, or none.
  void Add(TreeModelNode node) {
    assert(!node.above || *node.above < nodes_.size());
    if (node.starts_line) ++line_count_;
    node.line = line_count_ - 1;
    nodes_.push_back(node);
  }

  bool operator==(const TreeModel&) const = default;

 private:
  std::vector<TreeModelNode> nodes_;
  std::size_t line_count_ = 1;
};

}  // namespace net_tree
