#include "nodelist/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  memory.output.Report(Entry(), "Node 7 has no server", Site::kWriteValidationReport);
  memory.output.Report(Entry(), "second", Site::kWriteTracingReport);
  EXPECT_EQ(memory.console.text, "before Node 7 has no server\nsecond\n");
  EXPECT_EQ(memory.ClosedTreeFile(), "Node 7 has no server\r\nsecond\r\n");
}

TEST(ReportTest, ConsoleReporterWritesLinesAndCountsThem) {
  MemoryConsole console;
  ConsoleReporter reporter(console);
  reporter.Report(Entry(), "first", Site::kWriteValidationReport);
  reporter.Report(Entry(), "second", Site::kWriteTracingReport);
  EXPECT_EQ(console.text, "first\nsecond\n");
  EXPECT_EQ(reporter.count(), 2);
}

TEST(ReportTest, KeepingReporterHandsOnAndKeepsEachReportWithItsEntry) {
  TreeFilePlatform memory;
  std::vector<KeptReport> kept;
  KeepingReporter reporter(memory.output, kept);
  Entry entry;
  entry.node_number = 7;
  entry.line_number = 3;
  reporter.Report(entry, "about 7", Site::kWriteValidationReport);
  entry.node_number = 8;
  reporter.Report(entry, "about 8", Site::kWriteTracingReport);
  EXPECT_EQ(memory.console.text, "about 7\nabout 8\n");
  EXPECT_EQ(memory.ClosedTreeFile(), "about 7\r\nabout 8\r\n");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].entry.node_number, 7);
  EXPECT_EQ(kept[0].entry.line_number, 3);
  EXPECT_EQ(kept[0].line, "about 7");
  EXPECT_EQ(kept[1].entry.node_number, 8);
  EXPECT_EQ(kept[1].line, "about 8");
}

}  // namespace
}  // namespace net_tree
