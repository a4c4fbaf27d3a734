#include "review/node_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "nodelist/test_nodes.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

KeptReport Reported(std::int16_t node, ReportKind kind, std::int64_t line, std::int64_t file_line,
                    std::int16_t other = 0) {
  KeptReport kept;
  kept.entry.node_number = node;
  kept.entry.line_number = line;
  kept.entry.file_line = file_line;
  kept.entry.modem_code = "{H}";
  kept.report.kind = kind;
  kept.report.node_number = node;
  kept.report.other_node = other;
  kept.report.line_number = line;
  kept.report.file_line = file_line;
  return kept;
}

// 1 serving 2 and 5, 2 serving 20 and 21, 20 serving 200; lines 1 to 6 in that order.
ReadList Sample() {
  ReadList list;
  list.shown_name = "nodes.net";
  list.table = MakeTable({{1, 0, 1, "{D}"},
                          {2, 1, 2, "{H}"},
                          {20, 2, 3, "{V}"},
                          {200, 20, 4, "{2}"},
                          {21, 2, 3, "{1}"},
                          {5, 1, 2, "{C}"}});
  for (std::int16_t index = 1; index <= list.table.count(); ++index) {
    list.table.at(index).line_number = index;
    list.table.at(index).file_line = index;
  }
  list.tree = TreeOf({{1, "{D}", -1},
                      {2, "{H}", 0},
                      {20, "{V}", 1},
                      {200, "{2}", 2},
                      {21, "{1}", 1},
                      {5, "{C}", 0}});
  return list;
}

TEST(LookUpNodeTest, ANodeInTheTreeHasItsRouteAndWhatItServes) {
  const ReadList list = Sample();
  const NodeStanding two = LookUpNode(list, 2);
  ASSERT_TRUE(two.in_tree);
  EXPECT_EQ(two.in_tree->line_number, 2);
  EXPECT_EQ(two.route, (std::vector<RouteHop>{{2, "{H}"}, {1, "{D}"}}));
  EXPECT_EQ(two.served_directly, 2u);
  EXPECT_EQ(two.served_in_all, 3u);
  const NodeStanding root = LookUpNode(list, 1);
  EXPECT_EQ(root.served_directly, 2u);
  EXPECT_EQ(root.served_in_all, 5u);
  EXPECT_EQ(LookUpNode(list, 200).route,
            (std::vector<RouteHop>{{200, "{2}"}, {20, "{V}"}, {2, "{H}"}, {1, "{D}"}}));
  EXPECT_EQ(LookUpNode(list, 5).served_in_all, 0u);
}

// A duplicate is measured against the first line of its number that passed the entry checks,
// even when that line's route is broken and it is not in the tree either.
TEST(LookUpNodeTest, ADuplicateNamesTheFirstLineOfItsNumber) {
  ReadList list = Sample();
  list.reports = {Reported(9, ReportKind::kCircular, 7, 7, 9),
                  Reported(9, ReportKind::kDuplicate, 9, 8)};
  const NodeStanding standing = LookUpNode(list, 9);
  EXPECT_FALSE(standing.in_tree);
  ASSERT_EQ(standing.reports.size(), 2u);
  EXPECT_EQ(standing.reports[1].first_file_line, 7);
  EXPECT_EQ(LinesShown(standing), (std::vector<std::int64_t>{7, 9}));
  const ListedLines lines{{7, "    9 first"}, {9, "    9 again"}};
  EXPECT_EQ(FormatNodeAsText(standing, lines, list.shown_name),
            "nodes.net:7: node 9 not in the tree\n"
            "    9 first\n"
            "<Error> Node    9: Circular connect through node    9\n"
            "why: its route comes back to node 9 and never reaches node 1\n"
            "nodes.net:8: node 9 not in the tree\n"
            "    9 again\n"
            "<Error> Node    9: Duplicated in the BBSLIST\n"
            "why: nodes.net:7 names node 9 first\n");
}

// The lines are shown as a terminal must get them: CP437 glyphs in UTF-8, control characters
// as their pictures, so that no escape sequence or line break of a line reaches the terminal;
// the JSON document keeps the line's own bytes, escaped.
TEST(LookUpNodeTest, LinesShowControlCharactersAsPictures) {
  ReadList list = Sample();
  list.reports = {Reported(9, ReportKind::kNoServer, 7, 7)};
  const NodeStanding standing = LookUpNode(list, 9);
  const ListedLines lines{{7, "    9 \x1B[2J\xC4\tBBS\nError\x7F"}};
  EXPECT_EQ(FormatNodeAsText(standing, lines, list.shown_name),
            "nodes.net:7: node 9 not in the tree\n"
            "    9 \u241B[2J\u2500\u2409BBS\u240AError\u2421\n"
            "<Error> Node    9: No Server listed\n"
            "why: the line names no server in columns 71-74\n");
}

TEST(LookUpNodeTest, ANumberNoLineNames) {
  const NodeStanding standing = LookUpNode(Sample(), 4242);
  EXPECT_FALSE(standing.in_tree);
  EXPECT_TRUE(LinesShown(standing).empty());
  EXPECT_EQ(FormatNodeAsText(standing, {}, "nodes.net"),
            "node 4242: no line of nodes.net names it\n");
}

}  // namespace
}  // namespace net_tree
