/*
 * Checks the words of reports and the way they travel through the reporters. The first test
 * renders each kind from a table of cases; the other two send reports into an in-memory platform
 * and compare what reached the console, the tree file and the list of kept reports.
 */
#include "nodelist/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodelist/tree_file_platform.h"

namespace net_tree {
namespace {

struct WordsCase {
  NodeReport report;
  std::string line;
};

// Every kind in its words, with the number fields of nodes that fit four positions and of
// those that do not.
TEST(ReportTest, EveryKindInItsWords) {
  const WordsCase cases[] = {
      {{.kind = ReportKind::kNoServer, .node_number = 37}, "<Error> Node   37: No Server listed"},
      {{.kind = ReportKind::kDuplicate, .node_number = 22},
       "<Error> Node   22: Duplicated in the BBSLIST"},
      {{.kind = ReportKind::kOutOfRange, .node_number = 10000},
       "<Error> Node %10000 : Node number out of range"},
      {{.kind = ReportKind::kOutOfRange, .node_number = -12345},
       "<Error> Node %-12345 : Node number out of range"},
      {{.kind = ReportKind::kUnknownServer,
        .node_number = 78,
        .connecting_node = 77,
        .other_node = 999},
       "<Error> Node   78: Invalid connect between node   77 and unknown node  999"},
      {{.kind = ReportKind::kUnknownServer,
        .node_number = -12,
        .connecting_node = -12,
        .other_node = 32000},
       "<Error> Node  -12: Invalid connect between node  -12 and unknown node %32000 "},
      {{.kind = ReportKind::kCircular, .node_number = 302, .other_node = 300},
       "<Error> Node  302: Circular connect through node  300"},
  };
  for (const WordsCase& words : cases) {
    SCOPED_TRACE(words.line);
    EXPECT_EQ(ReportLine(words.report), words.line);
    // The number field holds no colon, so the first ": " ends it. For node 37 the colon is at
    // index 17 and the words start at 19; the wider field "%10000 " moves the colon to 20.
    const std::string::size_type colon = words.line.find(": ");
    EXPECT_EQ(ReportWords(words.report), words.line.substr(colon + 2));
    // Text already in the string shows that the line is added to it and does not replace it.
    std::string appended = "kept ";
    AppendReportLine(appended, words.report);
    EXPECT_EQ(appended, "kept " + words.line);
  }
}

const NodeReport kNoServer{.kind = ReportKind::kNoServer, .node_number = 7, .line_number = 3};
const NodeReport kCircular{
    .kind = ReportKind::kCircular, .node_number = 8, .other_node = 8, .line_number = 4};

TEST(ReportTest, GoesToTheConsoleAndThenToTheTreeFile) {
  TreeFilePlatform memory;
  // Leaves a row begun, so the expected text shows that a report carries on at the current
  // position and ends the row only after its own words.
  memory.console.Write("before ");
  memory.output.Report(Entry(), kNoServer, Site::kWriteValidationReport);
  memory.output.Report(Entry(), kCircular, Site::kWriteTracingReport);
  EXPECT_EQ(memory.console.text,
            "before <Error> Node    7: No Server listed\n"
            "<Error> Node    8: Circular connect through node    8\n");
  // The tree file has no "before ", since that went to the console alone, and its lines end in CR
  // LF where the console has LF.
  EXPECT_EQ(memory.ClosedTreeFile(),
            "<Error> Node    7: No Server listed\r\n"
            "<Error> Node    8: Circular connect through node    8\r\n");
}

TEST(ReportTest, KeepingReporterHandsOnAndKeepsReportsByEntry) {
  TreeFilePlatform memory;
  std::vector<KeptReport> kept;
  KeepingReporter reporter(memory.output, kept);
  Entry entry;
  entry.node_number = 7;
  entry.line_number = 3;
  reporter.Report(entry, kNoServer, Site::kWriteValidationReport);
  // Changing the same entry between the reports shows that a copy is kept: kept[0] must still say
  // 7 after this.
  entry.node_number = 8;
  reporter.Report(entry, kCircular, Site::kWriteTracingReport);
  EXPECT_EQ(memory.console.text,
            "<Error> Node    7: No Server listed\n"
            "<Error> Node    8: Circular connect through node    8\n");
  // Stops the test on a wrong size, as the indexing below would otherwise read past the end.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].entry.node_number, 7);
  EXPECT_EQ(kept[0].entry.line_number, 3);
  EXPECT_EQ(kept[0].report, kNoServer);
  EXPECT_EQ(kept[1].entry.node_number, 8);
  EXPECT_EQ(kept[1].report, kCircular);
}

}  // namespace
}  // namespace net_tree
