// Where one node stands in a list that was read: its line, its place in the tree and its
// route, or the reports that keep its lines out of the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "nodelist/node_table.h"
#include "nodelist/report.h"
#include "routes/read_list.h"
#include "tree/tree_queries.h"

namespace net_tree {

/// A report about a line that names the node, and why that line is not in the tree.
struct NodeReportStanding {
  KeptReport kept;
  /// kDuplicate: the line of the file of the first line that names the node.
  std::int64_t first_file_line = 0;
  /// The listing (ListingOf) of the reported line.
  std::string listing;
};

struct NodeStanding {
  std::int16_t node_number = 0;
  /// The entry of the node's line in the tree, with its level, when there is one.
  std::optional<Entry> in_tree;
  std::vector<RouteHop> route;
  /// The listing of the node's line in the tree, and that of each hop of `route`, in its order.
  std::string listing;
  std::vector<std::string> route_listings;
  std::size_t served_directly = 0;
  std::size_t served_in_all = 0;
  /// Every report about a line that names the node, in line order.
  std::vector<NodeReportStanding> reports;
};

/// The standing of `node_number` in `list`.
NodeStanding LookUpNode(const ReadList& list, std::int16_t node_number);

/// The positions in the list of the lines the standing shows (its tree line, its reported
/// lines), in order.
std::vector<std::int64_t> LinesShown(const NodeStanding& standing);

/// The lines as written, by position in the list: CP437, trailing blanks removed.
using ListedLines = std::map<std::int64_t, std::string>;

/// The standing as text, in UTF-8, the control characters of the lines as their pictures
/// (ControlsAsPictures). For a node in the tree:
///   "bbslist.net:22: node 5211 in the tree"
///   " 5211 Lantern Hall BBS        Ashcombe        05299 499309 1200       5210"
///   "modem {1}, level 6"
///   "route 5211 {1} → 5210 {2} → 521 {V} → 52 {D} → 5 {V} → 1 {D}"
///   "serves 0 nodes directly, 0 in all"
/// then, for each reported line: "bbslist.net:15: node 37 not in the tree", the line, the
/// report line and "why: ..."; or "node 4242: no line of bbslist.net names it".
std::string FormatNodeAsText(const NodeStanding& standing, const ListedLines& lines,
                             const std::string& list_name);

/// The line as written (CP437), or empty when it is not among `lines`.
std::string_view ListedLine(const ListedLines& lines, std::int64_t line_number);
/// Why the reported line is not in the tree, in plain words.
std::string WhyNotInTree(const NodeReportStanding& standing, const std::string& list_name);

}  // namespace net_tree
