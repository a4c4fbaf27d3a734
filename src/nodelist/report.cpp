#include "nodelist/report.h"

#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

void StartNodeReport(std::string& report, std::int16_t node_number) {
  report.assign(kReportPrefix);
  AppendNumberField(report, node_number, kNodeNumberWidth);
}

}  // namespace net_tree
