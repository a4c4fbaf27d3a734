#include "nodelist/report.h"

#include <gtest/gtest.h>

#include <string>

#include "nodelist/tree_file_platform.h"

namespace net_tree {
namespace {

TEST(ReportTest, StartsAfreshWithTheNodeNumberField) {
  std::string report = "left over";
  StartNodeReport(report, 7);
  EXPECT_EQ(report, "<Error> Node    7");
  StartNodeReport(report, -12345);
  EXPECT_EQ(report, "<Error> Node %-12345 ");
}

TEST(ReportTest, GoesToTheConsoleAndThenToTheTreeFile) {
  TreeFilePlatform memory;
  memory.console.Write("before ");
  WriteReport(memory.output, "Node 7 has no server", Site::kWriteValidationReport);
  WriteReport(memory.output, "second", Site::kWriteTracingReport);
  EXPECT_EQ(memory.console.text, "before Node 7 has no server\nsecond\n");
  EXPECT_EQ(memory.ClosedTreeFile(), "Node 7 has no server\r\nsecond\r\n");
}

}  // namespace
}  // namespace net_tree
