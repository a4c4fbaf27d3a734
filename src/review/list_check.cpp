#include "review/list_check.h"

#include <string>

namespace net_tree {

std::string CheckLine(std::string_view list_name, const NodeReport& report) {
  std::string line(list_name);
  line += ':';
  line += std::to_string(report.file_line);
  line += ": ";
  AppendReportLine(line, report);
  line += '\n';
  return line;
}

std::string CheckSummary(const ReadList& list) {
  return list.shown_name + ": " + std::to_string(list.node_lines) +
         (list.node_lines == 1 ? " node line, " : " node lines, ") +
         std::to_string(list.tree.nodes().size()) + " in the tree, " +
         std::to_string(list.reports.size()) + " reported\n";
}

}  // namespace net_tree
