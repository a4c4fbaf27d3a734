#include "nodelist/report.h"

#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

void StartNodeReport(std::string& report, std::int16_t node_number) {
  report.assign(kReportPrefix);
  AppendNodeNumber(report, node_number);
}

void WriteReport(const RunOutput& output, std::string_view line, Site site) {
  output.console.Write(line);
  output.console.EndLine();
  output.tree_file.WriteLine(line, site);
}

}  // namespace net_tree
