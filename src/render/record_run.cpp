#include "render/record_run.h"

#include <algorithm>
#include <cstddef>

namespace net_tree {

namespace {

NodeLineRecord RecordOf(const Entry& entry) {
  NodeLineRecord record;
  record.line = entry.line_number;
  record.file_line = entry.file_line;
  record.node_number = entry.node_number;
  record.server = entry.server;
  record.modem_code = entry.modem_code;
  record.level = entry.level;
  return record;
}

}  // namespace

RunRecord RecordRun(std::string_view title, std::string_view date,
                    const std::vector<KeptReport>& reports, const NodeTable& pruned_table,
                    const TreeModel& tree) {
  RunRecord run;
  run.title = title;
  run.date = date;
  run.node_lines.reserve(reports.size() + static_cast<std::size_t>(pruned_table.count()));
  for (const KeptReport& report : reports) {
    NodeLineRecord& record = run.node_lines.emplace_back(RecordOf(report.entry));
    record.report = report.report;
  }
  for (std::int16_t index = 1; index <= pruned_table.count(); ++index) {
    run.node_lines.push_back(RecordOf(pruned_table.at(index)));
  }
  // Entry reports come in line order and route reports after them, in table order.
  std::sort(run.node_lines.begin(), run.node_lines.end(),
            [](const NodeLineRecord& a, const NodeLineRecord& b) { return a.line < b.line; });
  run.tree = tree;
  return run;
}

}  // namespace net_tree
