#include "review/list_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "nodelist/test_nodes.h"
#include "routes/test_lists.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

ReadList ListOf(TreeModel tree, std::vector<NodeReport> reports = {}) {
  ReadList list;
  list.tree = std::move(tree);
  for (const NodeReport& report : reports) list.reports.push_back({Entry(), report});
  return list;
}

NodeReport NoServer(std::int16_t node, std::int64_t file_line) {
  NodeReport report;
  report.kind = ReportKind::kNoServer;
  report.node_number = node;
  report.line_number = file_line;
  report.file_line = file_line;
  return report;
}

NodeReport Circular(std::int16_t node, std::int16_t through, std::int64_t file_line) {
  NodeReport report = NoServer(node, file_line);
  report.kind = ReportKind::kCircular;
  report.other_node = through;
  return report;
}

// 1 {D} with 2 {H} and 3 {V} below it, 30 {2} below 3.
TreeModel Base() { return TreeOf({{1, "{D}", -1}, {2, "{H}", 0}, {3, "{V}", 0}, {30, "{2}", 2}}); }

std::string Diff(const ReadList& old_list, const ReadList& new_list) {
  return FormatDiffAsText(DiffLists(old_list, new_list), "new.net", "old.net", Listings::kShown);
}

// A node moved with the nodes it serves is one change: theirs follow from it. A node both
// moved and re-coded has both lines, the move first; the changes follow the node numbers.
TEST(DiffListsTest, EachNodeOnceByNumberAndEachKindInItsOrder) {
  const ReadList old_list = ListOf(Base());
  const ReadList new_list = ListOf(
      TreeOf({{1, "{D}", -1}, {2, "{H}", 0}, {3, "{1}", 1}, {30, "{2}", 2}, {-5, "{C}", 0}}));
  EXPECT_EQ(Diff(old_list, new_list),
            "+ -5 {C}: -5 → 1\n"
            "~ 3: 3 → 2 → 1, was 3 → 1\n"
            "* 3: {1}, was {V}\n"
            "new.net against old.net: 1 added, 0 gone, 1 moved, 1 re-coded; 0 new reports, 0 "
            "resolved\n");
}

// A report is the same wherever its line stands; one made twice against once is one change,
// and another node the loop runs through is another report.
TEST(DiffListsTest, ReportsMatchByWhatTheySayNotWhereTheyStand) {
  const ReadList old_list = ListOf(Base(), {NoServer(7, 5), Circular(8, 8, 6)});
  const ReadList new_list = ListOf(Base(), {NoServer(7, 9), NoServer(7, 12), Circular(8, 9, 6)});
  EXPECT_EQ(Diff(old_list, new_list),
            "! new.net:12: <Error> Node    7: No Server listed\n"
            "! new.net:6: <Error> Node    8: Circular connect through node    9\n"
            "= old.net:6: <Error> Node    8: Circular connect through node    8\n"
            "new.net against old.net: 0 added, 0 gone, 0 moved, 0 re-coded; 2 new reports, 1 "
            "resolved\n");
}

TEST(DiffListsTest, TheSameListsHaveNoChange) {
  const ReadList list = ListOf(Base(), {NoServer(7, 5)});
  EXPECT_TRUE(DiffLists(list, list).empty());
  EXPECT_EQ(Diff(list, list),
            "new.net against old.net: 0 added, 0 gone, 0 moved, 0 re-coded; 0 new reports, 0 "
            "resolved\n");
}

// Each node change ends with the node's listing, from the old list for a gone node and from
// the new one else, even where the text changed with the node; a report's line names its line
// instead. A listing that is empty adds nothing, and so does kLeftOut.
TEST(DiffListsTest, NodeChangesEndWithTheListingOfTheirLine) {
  const ReadList old_list =
      ListOfLines({NodeLine("1", "", "HST/DS", "Hub"), NodeLine("2", "1", "HST", "Two Old"),
                   NodeLine("3", "1", "V32", "Three"), NodeLine("4", "1", "2400", "Gone \"Away\""),
                   NodeLine("6", "1", "HST", "Was Moved"), NodeLine("7", "", "HST", "No Server")},
                  "old.net");
  const ReadList new_list =
      ListOfLines({NodeLine("1", "", "HST/DS", "Hub"), NodeLine("2", "1", "HST", "Two New"),
                   NodeLine("3", "1", "1200", "Three"), NodeLine("5", "3", "V32", "  Added  BBS "),
                   NodeLine("6", "2", "HST", ""), NodeLine("8", "", "HST", "Not Shown")},
                  "new.net");
  const std::vector<ListChange> changes = DiffLists(old_list, new_list);
  EXPECT_EQ(FormatDiffAsText(changes, "new.net", "old.net", Listings::kShown),
            "* 3: {1}, was {V}  Three\n"
            "- 4 {2}: was 4 → 1  Gone \"Away\"\n"
            "+ 5 {V}: 5 → 3 → 1  Added  BBS\n"
            "~ 6: 6 → 2 → 1, was 6 → 1\n"
            "= old.net:6: <Error> Node    7: No Server listed\n"
            "! new.net:6: <Error> Node    8: No Server listed\n"
            "new.net against old.net: 1 added, 1 gone, 1 moved, 1 re-coded; 1 new report, 1 "
            "resolved\n");
  EXPECT_EQ(FormatDiffAsText(changes, "new.net", "old.net", Listings::kLeftOut),
            "* 3: {1}, was {V}\n"
            "- 4 {2}: was 4 → 1\n"
            "+ 5 {V}: 5 → 3 → 1\n"
            "~ 6: 6 → 2 → 1, was 6 → 1\n"
            "= old.net:6: <Error> Node    7: No Server listed\n"
            "! new.net:6: <Error> Node    8: No Server listed\n"
            "new.net against old.net: 1 added, 1 gone, 1 moved, 1 re-coded; 1 new report, 1 "
            "resolved\n");
  // Both listings of a node in both lists, and the reported line's, are kept for the documents.
  ASSERT_EQ(changes.size(), 6u);
  EXPECT_EQ(changes[3].old_listing, "Was Moved");
  EXPECT_EQ(changes[4].old_listing, "No Server");
  EXPECT_EQ(changes[5].listing, "Not Shown");
}

// A hostile listing reaches the terminal as text: control characters as their pictures, CP437
// as UTF-8, so that it can neither send an escape sequence nor break into a line of its own.
TEST(DiffListsTest, AListingCannotDriveTheTerminal) {
  const ReadList old_list = ListOfLines({NodeLine("1", "")}, "old.net");
  const ReadList new_list = ListOfLines(
      {NodeLine("1", ""), NodeLine("2", "1", "HST", "\x1B[2J<b>&\\\"\x01\nEvil\x7F\xC4\x82")},
      "new.net");
  EXPECT_EQ(FormatDiffAsText(DiffLists(old_list, new_list), "new.net", "old.net", Listings::kShown),
            "+ 2 {H}: 2 → 1  \u241B[2J<b>&\\\"\u2401\u240AEvil\u2421\u2500\u00e9\n"
            "new.net against old.net: 1 added, 0 gone, 0 moved, 0 re-coded; 0 new reports, 0 "
            "resolved\n");
}

}  // namespace
}  // namespace net_tree
