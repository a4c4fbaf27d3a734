// The record of one run for export: title and date, every node line's outcome in line order,
// and the tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nodelist/report.h"
#include "tree/tree_model.h"

namespace net_tree {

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
  std::optional<NodeReport> report;
  /// The line of the file the node line starts on.
  std::int64_t file_line = 0;
  /// The listing (ListingOf) of the line.
  std::string listing = {};
};

struct RunRecord {
  std::string title;
  std::string date;
  std::vector<NodeLineRecord> node_lines;
  TreeModel tree;
  /// The listing of each node of `tree`, in the order of its nodes().
  std::vector<std::string> tree_listings = {};
};

}  // namespace net_tree
