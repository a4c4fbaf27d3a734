/*
 * Gathers what a read list says of one node number into a NodeStanding and writes that standing as
 * text. LookUpNode takes the place, route and served counts from the tree, the entry from the
 * table, and the lines left out from the kept reports. FormatNodeAsText then needs no list, just
 * the standing and a map of line texts; LinesShown gives the positions that map should hold. A
 * standing can have both a tree line and reports, as when a second line of the number was turned
 * away as a duplicate.
 */
#include "review/node_lookup.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "text/control_pictures.h"
#include "text/cp437.h"

namespace net_tree {

namespace {

// The first line that names the node and was not turned away by the entry checks: the one a
// later duplicate is measured against.
std::int64_t FirstFileLine(const ReadList& list, std::int16_t node_number) {
  // The position in the list decides which line is first, while the line of the file is what is
  // returned; the two can differ.
  std::optional<std::pair<std::int64_t, std::int64_t>> first;  // line number, file line
  const auto consider = [&first](const Entry& entry) {
    if (!first || entry.line_number < first->first) first = {entry.line_number, entry.file_line};
  };
  if (const std::int16_t index = list.table.IndexOf(node_number); index != 0) {
    consider(list.table.at(index));
  }
  for (const KeptReport& kept : list.reports) {
    const ReportKind kind = kept.report.kind;
    if (kept.entry.node_number == node_number &&
        (kind == ReportKind::kUnknownServer || kind == ReportKind::kCircular)) {
      consider(kept.entry);
    }
  }
  return first ? first->second : 0;
}

// The line as a terminal shows it: in UTF-8, its control characters as their pictures, so that
// a line cannot send escape sequences or break into lines of its own.
std::string LineText(const ListedLines& lines, std::int64_t line_number) {
  // The conversion must come first: pictures put in before it would be UTF-8 bytes, each taken for
  // a CP437 character.
  return ControlsAsPictures(Cp437ToUtf8(ListedLine(lines, line_number)));
}

std::string Where(const std::string& list_name, std::int64_t file_line) {
  return list_name + ":" + std::to_string(file_line) + ": ";
}

}  // namespace

NodeStanding LookUpNode(const ReadList& list, std::int16_t node_number) {
  NodeStanding standing;
  standing.node_number = node_number;
  // The test is for a place being there, not for its value, so place 0 counts as found.
  if (const std::optional<std::size_t> place = PlaceInTree(list.tree, node_number)) {
    // The index is used without a check for 0, so a node in the tree must also have its entry in
    // the table.
    standing.in_tree = list.table.at(list.table.IndexOf(node_number));
    standing.route = RouteOf(list.tree, *place);
    standing.listing = ListingOfNode(list, node_number);
    for (const RouteHop& hop : standing.route) {
      // An empty listing is added too, which keeps route_listings in step with route.
      standing.route_listings.push_back(ListingOfNode(list, hop.node_number));
    }
    standing.served_directly = ServedDirectly(list.tree, *place);
    standing.served_in_all = ServedInAll(list.tree, *place);
  }
  for (const KeptReport& kept : list.reports) {
    if (kept.entry.node_number != node_number) continue;
    standing.reports.push_back(
        {kept, kept.report.kind == ReportKind::kDuplicate ? FirstFileLine(list, node_number) : 0,
         ListingOfLine(list, kept.entry.line_number)});
  }
  std::sort(standing.reports.begin(), standing.reports.end(),
            [](const NodeReportStanding& a, const NodeReportStanding& b) {
              return a.kept.entry.line_number < b.kept.entry.line_number;
            });
  return standing;
}

// There is no default case: a kind without a case of its own gives the empty text at the end, and
// FormatNodeAsText would print a bare "why: ".
std::string WhyNotInTree(const NodeReportStanding& standing, const std::string& list_name) {
  const NodeReport& report = standing.kept.report;
  switch (report.kind) {
    case ReportKind::kNoServer:
      return "the line names no server in columns 71-74";
    case ReportKind::kOutOfRange:
      return "node numbers lie between -999 and 9999";
    case ReportKind::kDuplicate:
      return list_name + ":" + std::to_string(standing.first_file_line) + " names node " +
             std::to_string(report.node_number) + " first";
    // The break may lie further up the route than the reported node: if 9 names 8, and 8 names 7,
    // which has no line, the text speaks of node 8 and its server 7.
    case ReportKind::kUnknownServer:
      return "its route reaches node " + std::to_string(report.connecting_node) +
             ", whose server " + std::to_string(report.other_node) + " no line names";
    case ReportKind::kCircular:
      return "its route comes back to node " + std::to_string(report.other_node) +
             " and never reaches node 1";
  }
  return {};
}

// The view points into the map's own string, so it holds only as long as that entry of `lines`
// does.
std::string_view ListedLine(const ListedLines& lines, std::int64_t line_number) {
  const auto line = lines.find(line_number);
  return line == lines.end() ? std::string_view() : std::string_view(line->second);
}

std::vector<std::int64_t> LinesShown(const NodeStanding& standing) {
  std::vector<std::int64_t> lines;
  if (standing.in_tree) lines.push_back(standing.in_tree->line_number);
  for (const NodeReportStanding& report : standing.reports) {
    lines.push_back(report.kept.entry.line_number);
  }
  // The tree line was put in first wherever it stands, so this sort is what gives the order of the
  // list.
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string FormatNodeAsText(const NodeStanding& standing, const ListedLines& lines,
                             const std::string& list_name) {
  const std::string number = std::to_string(standing.node_number);
  std::string text;
  if (const std::optional<Entry>& entry = standing.in_tree) {
    text += Where(list_name, entry->file_line) + "node " + number + " in the tree\n";
    text += LineText(lines, entry->line_number) + "\n";
    text += "modem " + std::string(entry->modem_code) + ", level " + std::to_string(entry->level) +
            "\n";
    text += "route " + RouteText(standing.route, true) + "\n";
    // Where node 2 serves 20 and 21, and 20 serves 200, node 2 "serves 2 nodes directly, 3 in
    // all".
    text += "serves " + std::to_string(standing.served_directly) +
            (standing.served_directly == 1 ? " node" : " nodes") + " directly, " +
            std::to_string(standing.served_in_all) + " in all\n";
  }
  for (const NodeReportStanding& report : standing.reports) {
    const Entry& entry = report.kept.entry;
    text += Where(list_name, entry.file_line) + "node " + number + " not in the tree\n";
    text += LineText(lines, entry.line_number) + "\n";
    text += ReportLine(report.kept.report) + "\n";
    text += "why: " + WhyNotInTree(report, list_name) + "\n";
  }
  if (!standing.in_tree && standing.reports.empty()) {
    text += "node " + number + ": no line of " + list_name + " names it\n";
  }
  return text;
}

}  // namespace net_tree
