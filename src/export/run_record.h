// The record of one run for export: title and date, every node line's outcome in line order,
// and the drawn tree as nested nodes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace net_tree {

/// A report a node line got, as it was written on the console and in the tree file.
struct LineReport {
  /// The whole report line: "<Error> Node   77: Invalid connect between node   77 and ...".
  std::string line;
  /// Its words after the node field: "Invalid connect between node   77 and unknown node  999".
  std::string message;
};

/// One node line of the list and what became of it.
struct NodeLineRecord {
  /// Position of the line in the list, 1 for the first.
  std::int64_t line = 0;
  std::int16_t node_number = 0;
  std::int16_t server = 0;
  std::string modem_code;
  /// Nodes from the root down to this one; 0 when the line's entry was not traced to the root.
  std::int16_t level = 0;
  /// None for a node that stands in the tree.
  std::optional<LineReport> report;
};

/// One node of the drawn tree with the nodes drawn below it.
struct TreeNode {
  std::int16_t node_number = 0;
  /// The modem code of the node's entry; empty for a drawn node that no entry holds.
  std::string modem_code;
  /// In drawing order.
  std::vector<TreeNode> children;
};

struct RunRecord {
  std::string title;
  std::string date;
  std::vector<NodeLineRecord> node_lines;
  /// The nodes drawn with no server above them: the root alone, or nothing, in a whole run.
  std::vector<TreeNode> tree;
};

}  // namespace net_tree
