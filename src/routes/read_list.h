// A node list read, validated, traced and pruned: the one value that the draw run, the check,
// the documents, the diff and the node view take.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nodelist/node_table.h"
#include "nodelist/reader.h"
#include "nodelist/report.h"
#include "platform/files.h"
#include "tree/tree_model.h"

namespace net_tree {

struct ReadList {
  /// The list as the user named it: "lists/north/bbslist.net", "standard input".
  std::string shown_name;
  /// When the list was last modified, in seconds since 1970 (UTC); 0 for a list that is no
  /// regular file, such as a pipe.
  std::int64_t modified_seconds = 0;
  std::int64_t node_lines = 0;
  /// Every report, in the order they were made; empty unless the read kept them.
  std::vector<KeptReport> reports;
  /// The pruned node table: the entries that reach the root, each with its level.
  NodeTable table;
  /// The text of every node line, that of line N at N - 1 (CP437); empty unless the read kept
  /// them.
  std::vector<std::string> line_texts;
  /// The tree of `table`; empty until the tree phase of a draw run or TreeInMemory makes it.
  TreeModel tree;
  /// What the run says of the list on standard error, each line without "net_tree: ": why its
  /// columns may be misread (a UTF-8 byte-order mark, a reported line that holds UTF-8, LF line
  /// ends only behind reports). Empty for a CP437 list with CR LF line ends.
  std::vector<std::string> notices = {};
};

/// The listing (ListingOf) of node line `line_number`, 1 for the first; empty for a line the
/// list did not keep.
std::string ListingOfLine(const ReadList& list, std::int64_t line_number);

/// The listing of the line of the table's entry for `node_number`, which for a node of the tree
/// is its line in the tree; empty for a number that no entry holds.
std::string ListingOfNode(const ReadList& list, std::int16_t node_number);

/// The listing of every node of `list.tree`, in the order of its nodes().
std::vector<std::string> TreeListings(const ReadList& list);

/// Reads `list` into `table`, which is empty, closes it, and traces and prunes the routes, as
/// ReadNodeList and TraceAndPruneRoutes do; every report goes to `reporter` as it is made, and
/// `keep` says what the value keeps beside the table and the count, and the value's notices say
/// what the list's bytes suggest of how it was saved; the list is read as `encoding` says.
/// Fails as they do.
ReadList ReadAndPruneList(InputFile list, std::string shown_name, NodeTable table,
                          Reporter& reporter, Keep keep,
                          ListEncoding encoding = ListEncoding::kCp437);

}  // namespace net_tree
