// What changed between two node lists: nodes added to or gone from the tree, moved to another
// server or given another modem code, and reports that are new or went away.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/listing.h"
#include "nodelist/report.h"
#include "routes/read_list.h"
#include "tree/tree_queries.h"

namespace net_tree {

/// The kinds of change, in the order they are listed for one node.
enum class ChangeKind : std::uint8_t {
  kAdded,      // in the new tree only
  kGone,       // in the old tree only
  kMoved,      // in both, below another server
  kRecoded,    // in both, with another modem code
  kNewReport,  // a report the old list does not make
  kResolved,   // a report of the old list that the new one no longer makes
};

/// The change's name, as the diff's documents give it: "added", "gone", "moved", "re-coded",
/// "new-report", "resolved".
std::string_view ChangeName(ChangeKind kind);

struct ListChange {
  ChangeKind kind = ChangeKind::kAdded;
  std::int16_t node_number = 0;
  /// The node's route in the new tree (kAdded, kMoved) and in the old one (kGone, kMoved).
  std::vector<RouteHop> route;
  std::vector<RouteHop> old_route;
  /// The modem code in the new tree (kAdded, kRecoded) and in the old one (kGone, kRecoded).
  std::string_view modem_code;
  std::string_view old_modem_code;
  /// kNewReport: the report of the new list; kResolved: the report of the old list.
  NodeReport report;
  /// The listing (ListingOf) of the node's line in the new list (kAdded, kMoved, kRecoded,
  /// kNewReport: the reported line) and in the old one (kGone, kMoved, kRecoded, kResolved).
  std::string listing;
  std::string old_listing;
};

/// The changes from `old_list` to `new_list`, ordered by node number and, for one node, by
/// kind. Two reports are the same when they say the same about the same node, wherever their
/// lines stand; a report made twice in one list and once in the other is one change.
std::vector<ListChange> DiffLists(const ReadList& old_list, const ReadList& new_list);

/// One line per change and the summary line, in UTF-8:
///   "+ 5211 {1}: 5211 → 5210 → 1"                    added, with its route
///   "- 93 {C}: was 93 → 9 → 1"                       gone, with its old route
///   "~ 52: 52 → 5 → 1, was 52 → 2 → 1"               moved, new route and old
///   "* 24: {1}, was {2}"                             re-coded
/// each of these four with kShown ended by two blanks and the node's listing, that of the old
/// list for a gone node ("- 93 {C}: was 93 → 9 → 1  Waterside BBS"), where it is not empty;
///   "! bbslist.net:37: <Error> Node   37: No Server listed"   a new report, where it stands
///   "= old.net:12: <Error> Node   22: Duplicated in the BBSLIST"   a report gone
///   "bbslist.net against old.net: 1 added, 1 gone, 1 moved, 1 re-coded; 1 new report,
///    1 resolved"
std::string FormatDiffAsText(const std::vector<ListChange>& changes, std::string_view new_name,
                             std::string_view old_name, Listings listings);

/// How many changes of each kind.
struct ChangeCounts {
  std::size_t added = 0, gone = 0, moved = 0, recoded = 0, new_reports = 0, resolved = 0;
};
ChangeCounts CountChanges(const std::vector<ListChange>& changes);

}  // namespace net_tree
