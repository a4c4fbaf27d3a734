/*
 * Compares two read lists and writes the differences as text. DiffLists gathers changes in three
 * passes, one over the trees and one over the reports in each direction, and then sorts them into
 * a single order. Each change carries the routes, modem codes, listings or report that its kind
 * needs, so FormatDiffAsText works from the changes alone, without the lists. Matching of reports
 * and ordering of changes share KeyOf, which leaves out line positions.
 */
#include "review/list_diff.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace net_tree {

namespace {

// What makes two reports the same: everything they say, not where their lines stand.
using ReportKey = std::tuple<ReportKind, std::int16_t, std::int16_t, std::int16_t>;

ReportKey KeyOf(const NodeReport& report) {
  return {report.kind, report.node_number, report.connecting_node, report.other_node};
}

ListChange ChangeOf(ChangeKind kind, std::int16_t node_number) {
  ListChange change;
  change.kind = kind;
  change.node_number = node_number;
  return change;
}

// The reports of `list` that `other` does not make as often, as changes of `kind`.
void AddUnmatchedReports(const ReadList& list, const ReadList& other, ChangeKind kind,
                         std::vector<ListChange>& changes) {
  std::map<ReportKey, int> other_count;
  for (const KeptReport& kept : other.reports) ++other_count[KeyOf(kept.report)];
  for (const KeptReport& kept : list.reports) {
    // A key the other list lacks is inserted here with count 0 and so falls through to a change.
    // It has to be a reference, or the decrement would not reach the map.
    int& count = other_count[KeyOf(kept.report)];
    if (count > 0) {
      --count;
      continue;
    }
    // The reference is valid only until the next element is added to changes, so the change is
    // filled in completely within this round.
    ListChange& change = changes.emplace_back(ChangeOf(kind, kept.report.node_number));
    change.report = kept.report;
    // The reported line is a line of `list`: the new one for a new report, the old for one gone.
    (kind == ChangeKind::kNewReport ? change.listing : change.old_listing) =
        ListingOfLine(list, kept.entry.line_number);
  }
}

// Tree nodes by number, each with its position in the tree.
std::map<std::int16_t, std::size_t> PlacesByNumber(const TreeModel& tree) {
  std::map<std::int16_t, std::size_t> places;
  for (std::size_t place = 0; place < tree.nodes().size(); ++place) {
    // emplace leaves an existing key alone, so if a number occurred twice the first position would
    // stand.
    places.emplace(tree.nodes()[place].node_number, place);
  }
  return places;
}

// A change to a node that stands in both trees, with its listing in each list.
ListChange ChangeInBoth(ChangeKind kind, std::int16_t node_number, const ReadList& old_list,
                        const ReadList& new_list) {
  ListChange change = ChangeOf(kind, node_number);
  change.listing = ListingOfNode(new_list, node_number);
  change.old_listing = ListingOfNode(old_list, node_number);
  return change;
}

// Finds node changes in two passes: the new tree's nodes give added, moved and re-coded, then the
// old tree's nodes give those gone. The nodes are paired by number, since a node's position can
// differ between the trees; each position is used only with the tree it came from.
void AddTreeChanges(const ReadList& old_list, const ReadList& new_list,
                    std::vector<ListChange>& changes) {
  const TreeModel& old_tree = old_list.tree;
  const TreeModel& new_tree = new_list.tree;
  const std::map<std::int16_t, std::size_t> old_places = PlacesByNumber(old_tree);
  const std::map<std::int16_t, std::size_t> new_places = PlacesByNumber(new_tree);
  for (const auto& [number, place] : new_places) {
    const TreeModelNode& node = new_tree.nodes()[place];
    const auto old_place = old_places.find(number);
    if (old_place == old_places.end()) {
      ListChange& added = changes.emplace_back(ChangeOf(ChangeKind::kAdded, number));
      added.route = RouteOf(new_tree, place);
      // The modem code is kept as a view that owns no characters, so whatever holds them has to
      // outlive the changes.
      added.modem_code = node.modem_code;
      added.listing = ListingOfNode(new_list, number);
      continue;
    }
    const TreeModelNode& old_node = old_tree.nodes()[old_place->second];
    // Only the direct server is compared, not the whole route. When node 3 moves from below 1 to
    // below 2, node 30 below it gets a longer route but no change of its own.
    if (old_node.server != node.server) {
      ListChange& moved =
          changes.emplace_back(ChangeInBoth(ChangeKind::kMoved, number, old_list, new_list));
      moved.route = RouteOf(new_tree, place);
      moved.old_route = RouteOf(old_tree, old_place->second);
    }
    // Tested apart from the move, not as an alternative to it, so one node can yield both changes.
    if (old_node.modem_code != node.modem_code) {
      ListChange& recoded =
          changes.emplace_back(ChangeInBoth(ChangeKind::kRecoded, number, old_list, new_list));
      recoded.modem_code = node.modem_code;
      recoded.old_modem_code = old_node.modem_code;
    }
  }
  for (const auto& [number, place] : old_places) {
    // Nodes in both trees were dealt with in the first pass; only those missing from the new tree
    // are left.
    if (new_places.contains(number)) continue;
    ListChange& gone = changes.emplace_back(ChangeOf(ChangeKind::kGone, number));
    gone.old_route = RouteOf(old_tree, place);
    gone.old_modem_code = old_tree.nodes()[place].modem_code;
    gone.old_listing = ListingOfNode(old_list, number);
  }
}

// Orders by node number, then by kind in the order the enum declares them, so a move comes before
// a re-coding of the same node. A node has at most one change of each tree kind, but several
// reports can share number and kind; their content and then their line break the tie. This matters
// because std::sort does not keep equal elements in their earlier order.
bool ListedBefore(const ListChange& a, const ListChange& b) {
  return std::tuple(a.node_number, a.kind, KeyOf(a.report), a.report.file_line) <
         std::tuple(b.node_number, b.kind, KeyOf(b.report), b.report.file_line);
}

// "bbslist.net:37: <Error> Node   37: No Server listed"
std::string ReportWhere(std::string_view list_name, const NodeReport& report) {
  // The place shown is file_line, not line_number, which is a separate field of the report.
  return std::string(list_name) + ":" + std::to_string(report.file_line) + ": " +
         ReportLine(report);
}

std::string ChangeLine(const ListChange& change, std::string_view new_name,
                       std::string_view old_name) {
  const std::string number = std::to_string(change.node_number);
  switch (change.kind) {
    case ChangeKind::kAdded:
      return "+ " + number + " " + std::string(change.modem_code) + ": " +
             RouteText(change.route, false);
    case ChangeKind::kGone:
      return "- " + number + " " + std::string(change.old_modem_code) + ": was " +
             RouteText(change.old_route, false);
    case ChangeKind::kMoved:
      return "~ " + number + ": " + RouteText(change.route, false) + ", was " +
             RouteText(change.old_route, false);
    case ChangeKind::kRecoded:
      return "* " + number + ": " + std::string(change.modem_code) + ", was " +
             std::string(change.old_modem_code);
    case ChangeKind::kNewReport:
      return "! " + ReportWhere(new_name, change.report);
    case ChangeKind::kResolved:
      return "= " + ReportWhere(old_name, change.report);
  }
  // Reached only by a value that is none of the enumerators. With no default in the switch, a
  // compiler can warn when a new kind is not handled.
  return {};
}

// The listing that ends a change's line: the node's, from the old list for a gone node; none
// for a report, whose line names its place in the list.
std::string_view ListingShown(const ListChange& change) {
  switch (change.kind) {
    case ChangeKind::kAdded:
    case ChangeKind::kMoved:
    case ChangeKind::kRecoded:
      return change.listing;
    case ChangeKind::kGone:
      return change.old_listing;
    case ChangeKind::kNewReport:
    case ChangeKind::kResolved:
      break;
  }
  return {};
}

std::string SummaryLine(const ChangeCounts& counts, std::string_view new_name,
                        std::string_view old_name) {
  const auto n = [](std::size_t count) { return std::to_string(count); };
  // Only the count of new reports changes its wording: 1 gives "1 new report", while 0 and 2 give
  // "reports".
  return std::string(new_name) + " against " + std::string(old_name) + ": " + n(counts.added) +
         " added, " + n(counts.gone) + " gone, " + n(counts.moved) + " moved, " +
         n(counts.recoded) + " re-coded; " + n(counts.new_reports) +
         (counts.new_reports == 1 ? " new report, " : " new reports, ") + n(counts.resolved) +
         " resolved";
}

}  // namespace

std::string_view ChangeName(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::kAdded:
      return "added";
    case ChangeKind::kGone:
      return "gone";
    case ChangeKind::kMoved:
      return "moved";
    case ChangeKind::kRecoded:
      return "re-coded";
    case ChangeKind::kNewReport:
      return "new-report";
    case ChangeKind::kResolved:
      return "resolved";
  }
  return "";
}

std::vector<ListChange> DiffLists(const ReadList& old_list, const ReadList& new_list) {
  std::vector<ListChange> changes;
  AddTreeChanges(old_list, new_list, changes);
  AddUnmatchedReports(new_list, old_list, ChangeKind::kNewReport, changes);
  // The same matching with the lists swapped: what is left over in the old list has gone away. The
  // kind must agree with the order of the lists, as it also decides which listing field is filled.
  AddUnmatchedReports(old_list, new_list, ChangeKind::kResolved, changes);
  // The passes append by kind, so changes to one node lie apart until this sort brings them
  // together.
  std::sort(changes.begin(), changes.end(), ListedBefore);
  return changes;
}

std::string FormatDiffAsText(const std::vector<ListChange>& changes, std::string_view new_name,
                             std::string_view old_name, Listings listings) {
  std::string text;
  for (const ListChange& change : changes) {
    text += ChangeLine(change, new_name, old_name);
    // Two blanks: no part of the line before the listing holds two in a row.
    const std::string_view listing = ListingShown(change);
    // The blanks are added only along with a listing, so a node with an empty one leaves no
    // trailing blanks.
    if (listings == Listings::kShown && !listing.empty()) {
      text += "  ";
      text += listing;
    }
    text += '\n';
  }
  // Written even when there are no changes, so two equal lists still give one line, with every
  // count 0.
  text += SummaryLine(CountChanges(changes), new_name, old_name);
  text += '\n';
  return text;
}

// Counts changes, not nodes: a node both moved and re-coded adds one to each of the two counts.
ChangeCounts CountChanges(const std::vector<ListChange>& changes) {
  ChangeCounts counts;
  for (const ListChange& change : changes) {
    switch (change.kind) {
      case ChangeKind::kAdded:
        ++counts.added;
        break;
      case ChangeKind::kGone:
        ++counts.gone;
        break;
      case ChangeKind::kMoved:
        ++counts.moved;
        break;
      case ChangeKind::kRecoded:
        ++counts.recoded;
        break;
      case ChangeKind::kNewReport:
        ++counts.new_reports;
        break;
      case ChangeKind::kResolved:
        ++counts.resolved;
        break;
    }
  }
  return counts;
}

}  // namespace net_tree
