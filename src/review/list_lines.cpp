/*
 * Writes the list as text, one line per node line with its route and listing, each followed by its
 * reports. ListedLines merges the table's entries and the reports into one record per list
 * position; FormatListAsLines then reorders these by node number and AppendLine writes them. The
 * records point into the list, which must stay unchanged meanwhile.
 */
#include "review/list_lines.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "nodelist/listing.h"
#include "tree/tree_queries.h"

namespace net_tree {

namespace {

// One node line and what the run made of it.
struct ListedLine {
  std::int16_t node_number = 0;
  std::int64_t line_number = 0;
  std::string_view modem_code;
  // Its place in the tree, for a line in the tree.
  std::optional<std::size_t> place;
  std::vector<const NodeReport*> reports;
};

std::map<std::int16_t, std::size_t> PlacesByNumber(const TreeModel& tree) {
  std::map<std::int16_t, std::size_t> places;
  for (std::size_t place = 0; place < tree.nodes().size(); ++place) {
    places.emplace(tree.nodes()[place].node_number, place);
  }
  return places;
}

// Every node line the run placed or reported, by where it stands in the list.
std::map<std::int64_t, ListedLine> ListedLines(const ReadList& list) {
  std::map<std::int64_t, ListedLine> lines;
  const std::map<std::int16_t, std::size_t> places = PlacesByNumber(list.tree);
  for (std::int16_t index = 1; index <= list.table.count(); ++index) {
    const Entry& entry = list.table.at(index);
    const auto place = places.find(entry.node_number);
    // This assigns the whole record, with no reports in it, so the table has to be read before the
    // reports are attached below.
    lines[entry.line_number] = {
        entry.node_number,
        entry.line_number,
        entry.modem_code,
        place == places.end() ? std::nullopt : std::optional<std::size_t>(place->second),
        {}};
  }
  for (const KeptReport& kept : list.reports) {
    // Finds the record the table made for this position, or creates one without a place, which is
    // later shown as "not in the tree". An existing record keeps its place, and several reports on
    // one line gather in it.
    ListedLine& line = lines[kept.report.line_number];
    line.node_number = kept.report.node_number;
    line.line_number = kept.report.line_number;
    line.modem_code = kept.entry.modem_code;
    line.reports.push_back(&kept.report);
  }
  return lines;
}

std::string_view TextOfLine(const ReadList& list, std::int64_t line_number) {
  assert(line_number >= 1 && static_cast<std::size_t>(line_number) <= list.line_texts.size());
  return list.line_texts[static_cast<std::size_t>(line_number - 1)];
}

void AppendLine(std::string& text, const ReadList& list, const ListedLine& line) {
  const std::string number = std::to_string(line.node_number);
  text += number + " " + std::string(line.modem_code) + ": ";
  text += line.place ? RouteText(RouteOf(list.tree, *line.place), false) : "not in the tree";
  text += " |";
  const std::string listing = ListingOf(TextOfLine(list, line.line_number));
  if (!listing.empty()) text += " " + listing;
  text += '\n';
  for (const NodeReport* report : line.reports) text += number + ": " + ReportLine(*report) + "\n";
}

}  // namespace

std::string FormatListAsLines(const ReadList& list) {
  const std::map<std::int64_t, ListedLine> by_position = ListedLines(list);
  std::vector<const ListedLine*> ordered;
  ordered.reserve(by_position.size());
  // The pointers refer to elements of by_position, which stay put as long as the map lives.
  for (const auto& [position, line] : by_position) ordered.push_back(&line);
  // The input is in list order and the sort is stable, so lines that share a node number keep that
  // order: node 22 at positions 12 and 23 is written in that sequence.
  std::stable_sort(ordered.begin(), ordered.end(), [](const ListedLine* a, const ListedLine* b) {
    return a->node_number < b->node_number;
  });
  std::string text;
  for (const ListedLine* line : ordered) AppendLine(text, list, *line);
  return text;
}

}  // namespace net_tree
