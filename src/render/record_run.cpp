/*
 * Joins the reports and the pruned table of a finished run into one sequence of node lines, sorted
 * by line number, and copies the tree with its listings beside them.
 */
#include "render/record_run.h"

#include <algorithm>
#include <cstddef>

namespace net_tree {

namespace {

// Leaves the record's report unset, which marks a line as standing in the tree; RecordRun sets it
// for reported lines.
NodeLineRecord RecordOf(const ReadList& list, const Entry& entry) {
  NodeLineRecord record;
  record.listing = ListingOfLine(list, entry.line_number);
  record.line = entry.line_number;
  record.file_line = entry.file_line;
  record.node_number = entry.node_number;
  record.server = entry.server;
  record.modem_code = entry.modem_code;
  record.level = entry.level;
  return record;
}

}  // namespace

RunRecord RecordRun(std::string_view title, std::string_view date, const ReadList& list) {
  RunRecord run;
  run.title = title;
  run.date = date;
  run.node_lines.reserve(list.reports.size() + static_cast<std::size_t>(list.table.count()));
  for (const KeptReport& report : list.reports) {
    NodeLineRecord& record = run.node_lines.emplace_back(RecordOf(list, report.entry));
    record.report = report.report;
  }
  for (const Entry& entry : list.table.entries()) run.node_lines.push_back(RecordOf(list, entry));
  // Entry reports come in line order and route reports after them, in table order.
  std::sort(run.node_lines.begin(), run.node_lines.end(),
            [](const NodeLineRecord& a, const NodeLineRecord& b) { return a.line < b.line; });
  run.tree = list.tree;
  run.tree_listings = TreeListings(list);
  return run;
}

}  // namespace net_tree
