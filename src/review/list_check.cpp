/*
 * Turns reports into text lines and decides which of them an older list did not make.
 * NewReportFinder counts the older reports by content and uses one up for each match;
 * FindNewReports passes a list's reports through it in order and keeps the positions of the new
 * ones for lookup by IsNewAt.
 */
#include "review/list_check.h"

#include <algorithm>
#include <string>

namespace net_tree {

namespace {

std::string CountsOf(const ReadList& list) {
  return list.shown_name + ": " + std::to_string(list.node_lines) +
         (list.node_lines == 1 ? " node line, " : " node lines, ") +
         std::to_string(list.tree.nodes().size()) + " in the tree, " +
         std::to_string(list.reports.size()) + " reported";
}

}  // namespace

std::string CheckLine(std::string_view list_name, const NodeReport& report, ReportMark mark) {
  std::string line(list_name);
  line += ':';
  line += std::to_string(report.file_line);
  line += ": ";
  if (mark == ReportMark::kNew) line += "new: ";
  AppendReportLine(line, report);
  line += '\n';
  return line;
}

std::string CheckSummary(const ReadList& list) { return CountsOf(list) + "\n"; }

std::string CheckSummary(const ReadList& list, std::size_t new_reports) {
  return CountsOf(list) + ", " + std::to_string(new_reports) + " new\n";
}

NewReportFinder::NewReportFinder(const std::vector<KeptReport>& old_reports) {
  for (const KeptReport& kept : old_reports) {
    const NodeReport& report = kept.report;
    // Line numbers stay out of the key, so a report that only moved still matches. Equal reports
    // add up: two alike give a count of 2 and can match twice.
    ++unmatched_[{report.kind, report.node_number, report.connecting_node, report.other_node}];
  }
}

bool NewReportFinder::IsNew(const NodeReport& report) {
  const auto match =
      unmatched_.find({report.kind, report.node_number, report.connecting_node, report.other_node});
  // A used-up key stays in the map with count 0, which has to read as no match, or the decrement
  // below would wrap around.
  if (match == unmatched_.end() || match->second == 0) return true;
  --match->second;
  return false;
}

bool NewReports::IsNewAt(std::int64_t line_number) const {
  return std::binary_search(lines.begin(), lines.end(), line_number);
}

NewReports FindNewReports(const ReadList& list, const ReadList& old_list) {
  NewReports found{old_list.shown_name, {}};
  NewReportFinder finder(old_list.reports);
  for (const KeptReport& kept : list.reports) {
    if (finder.IsNew(kept.report)) found.lines.push_back(kept.report.line_number);
  }
  // IsNewAt does a binary search, which needs ascending order.
  std::sort(found.lines.begin(), found.lines.end());
  return found;
}

}  // namespace net_tree
