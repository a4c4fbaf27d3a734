#include "review/list_check.h"

#include <gtest/gtest.h>

#include "nodelist/test_nodes.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

TEST(ListCheckTest, LinesSayWhereEachReportStandsAndTheSummaryCounts) {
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

}  // namespace
}  // namespace net_tree
