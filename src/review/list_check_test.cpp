#include "review/list_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "nodelist/test_nodes.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

TEST(ListCheckTest, LinesSayWhereAndTheSummaryCounts) {
  NodeReport report;
  report.kind = ReportKind::kNoServer;
  report.node_number = 37;
  report.file_line = 15;
  EXPECT_EQ(CheckLine("lists/bbslist.net", report),
            "lists/bbslist.net:15: <Error> Node   37: No Server listed\n");
  ReadList list;
  list.shown_name = "bbslist.net";
  list.node_lines = 1;
  EXPECT_EQ(CheckSummary(list), "bbslist.net: 1 node line, 0 in the tree, 0 reported\n");
  list.node_lines = 3;
  list.tree = TreeOf({{1, "{D}", -1}, {2, "{H}", 0}});
  list.reports.push_back({Entry(), report});
  EXPECT_EQ(CheckSummary(list), "bbslist.net: 3 node lines, 2 in the tree, 1 reported\n");
}

// Against an older list the new reports are marked after their place, which stays first, and
// the summary counts them.
TEST(ListCheckTest, NewReportsAreMarkedAndCounted) {
  NodeReport report;
  report.kind = ReportKind::kDuplicate;
  report.node_number = 22;
  report.file_line = 23;
  EXPECT_EQ(CheckLine("bbslist.net", report, ReportMark::kNew),
            "bbslist.net:23: new: <Error> Node   22: Duplicated in the BBSLIST\n");
  ReadList list;
  list.shown_name = "staged";
  list.node_lines = 2;
  list.reports.push_back({Entry(), report});
  EXPECT_EQ(CheckSummary(list, 1), "staged: 2 node lines, 0 in the tree, 1 reported, 1 new\n");
}

NodeReport Report(ReportKind kind, std::int16_t node, std::int16_t other, std::int64_t line) {
  NodeReport report;
  report.kind = kind;
  report.node_number = node;
  report.other_node = other;
  report.line_number = report.file_line = line;
  return report;
}

// A report is old when the older list says the same about the same node, wherever its line
// stood; each old report matches once.
TEST(ListCheckTest, ReportIsNewUnlessTheOlderListMakesIt) {
  const std::vector<KeptReport> old_reports = {
      {Entry(), Report(ReportKind::kNoServer, 37, 0, 15)},
      {Entry(), Report(ReportKind::kCircular, 300, 300, 36)},
  };
  NewReportFinder finder(old_reports);
  EXPECT_FALSE(finder.IsNew(Report(ReportKind::kNoServer, 37, 0, 3)));
  EXPECT_TRUE(finder.IsNew(Report(ReportKind::kNoServer, 37, 0, 4)));
  EXPECT_TRUE(finder.IsNew(Report(ReportKind::kNoServer, 38, 0, 15)));
  EXPECT_TRUE(finder.IsNew(Report(ReportKind::kDuplicate, 300, 0, 36)));
  EXPECT_TRUE(finder.IsNew(Report(ReportKind::kCircular, 300, 301, 36)));
  EXPECT_FALSE(finder.IsNew(Report(ReportKind::kCircular, 300, 300, 40)));
}

}  // namespace
}  // namespace net_tree
