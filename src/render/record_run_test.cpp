/*
 * Checks the record of a run against a small list built by hand, whose node lines are spread over
 * the reports and the table. The helpers put line numbers on test entries, since the record is
 * ordered by them.
 */
#include "render/record_run.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "nodelist/test_nodes.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

Entry EntryOnLine(const TestNode& node, std::int64_t line_number) {
  Entry entry = MakeEntry(node);
  entry.line_number = line_number;
  return entry;
}

// Table places count from 1 and `lines` from 0, hence the shift by one. `lines` needs a number for
// each entry of the table.
NodeTable TableOnLines(const std::vector<TestNode>& nodes, const std::vector<std::int64_t>& lines) {
  NodeTable table = MakeTable(nodes);
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    table.at(index).line_number = lines[static_cast<std::size_t>(index - 1)];
  }
  return table;
}

// Six node lines: 1 and 2 and 9 in the tree; a line without server, a duplicate of 2 and, found
// by tracing after them, node 40 behind the unknown server 99. Each line has its listing, and
// each node of the tree that of its line in the tree, not of its duplicate.
TEST(RecordRunTest, EveryNodeLineInLineOrderWithItsOutcome) {
  // The lines come as 2, 6, 4, the route report last, and the table below holds 1, 3 and 5, so the
  // expected order comes out only if the record is sorted.
  const std::vector<KeptReport> reports = {
      {EntryOnLine({5, 0, 0, "{V}"}, 2), {ReportKind::kNoServer, 5, 0, 0, 2}},
      {EntryOnLine({2, 1, 0, "{C}"}, 6), {ReportKind::kDuplicate, 2, 0, 0, 6}},
      {EntryOnLine({40, 99, 0, "{?}"}, 4), {ReportKind::kUnknownServer, 40, 40, 99, 4}},
  };
  ReadList list;
  list.reports = reports;
  list.table = TableOnLines({{1, 0, 1, "{D}"}, {2, 1, 2, "{H}"}, {9, 2, 3, "{1}"}}, {1, 3, 5});
  // The last number is the position of the node's server in this list, -1 for none: node 9 has 1,
  // the position of node 2.
  list.tree = TreeOf({{1, "{D}", -1}, {2, "{H}", 0}, {9, "{1}", 1}});
  for (const std::string_view listing : {"Hub", "Five", "Two", "Forty", "Nine", "Two Again"}) {
    // The prefix is six characters long, so its last blank falls in column 6, the first of the
    // listing. The expected listings do not have that blank.
    list.line_texts.push_back("   xx " + std::string(listing));
  }
  const RunRecord run = RecordRun("Title", "Date", list);
  EXPECT_EQ(run.title, "Title");
  EXPECT_EQ(run.date, "Date");
  struct Expected {
    std::int64_t line;
    std::int16_t node;
    std::int16_t server;
    std::string modem;
    std::int16_t level;
    std::string words;  // empty: in the tree
    std::string listing;
  };
  const std::vector<Expected> expected = {
      {1, 1, 0, "{D}", 1, "", "Hub"},
      {2, 5, 0, "{V}", 0, "No Server listed", "Five"},
      {3, 2, 1, "{H}", 2, "", "Two"},
      {4, 40, 99, "{?}", 0, "Invalid connect between node   40 and unknown node   99", "Forty"},
      {5, 9, 2, "{1}", 3, "", "Nine"},
      {6, 2, 1, "{C}", 0, "Duplicated in the BBSLIST", "Two Again"},
  };
  // Stops the test on a wrong count, since the loop reads the records by the positions of
  // `expected`.
  ASSERT_EQ(run.node_lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(expected[i].line));
    const NodeLineRecord& record = run.node_lines[i];
    EXPECT_EQ(record.line, expected[i].line);
    EXPECT_EQ(record.node_number, expected[i].node);
    EXPECT_EQ(record.server, expected[i].server);
    EXPECT_EQ(record.modem_code, expected[i].modem);
    EXPECT_EQ(record.level, expected[i].level);
    EXPECT_EQ(record.listing, expected[i].listing);
    ASSERT_EQ(record.report.has_value(), !expected[i].words.empty());
    if (record.report) {
      EXPECT_EQ(ReportWords(*record.report), expected[i].words);
    }
  }
  EXPECT_EQ(run.tree, list.tree);
  EXPECT_EQ(run.tree_listings, (std::vector<std::string>{"Hub", "Two", "Nine"}));
}

}  // namespace
}  // namespace net_tree
