#include "nodelist/report.h"

#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

void RunOutput::Report(const Entry& /*entry*/, std::string_view line, Site site) {
  console.Write(line);
  console.EndLine();
  tree_file.WriteLine(line, site);
}

void ConsoleReporter::Report(const Entry& /*entry*/, std::string_view line, Site /*site*/) {
  console_.Write(line);
  console_.EndLine();
  ++count_;
}

void KeepingReporter::Report(const Entry& entry, std::string_view line, Site site) {
  next_.Report(entry, line, site);
  kept_.push_back({entry, std::string(line)});
}

void StartNodeReport(std::string& report, std::int16_t node_number) {
  report.assign(kReportPrefix);
  AppendNodeNumber(report, node_number);
}

}  // namespace net_tree
