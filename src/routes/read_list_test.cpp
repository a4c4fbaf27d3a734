#include "routes/read_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nodelist/test_nodes.h"
#include "nodelist/tree_file_platform.h"
#include "platform/testing/test_text.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

// Root 1 with 2 below it and 3 below 2, and one line of every report: the reader's (no server,
// a duplicate of 2) in lines 3 and 4 before the tracing's (40 behind an unknown server, 41
// behind 40) in lines 5 and 7.
const std::vector<std::string> kLines = {
    NodeLine("1", ""),    NodeLine("2", "1"), NodeLine("5", ""),    NodeLine("2", "1", "V32"),
    NodeLine("40", "99"), NodeLine("3", "2"), NodeLine("41", "40"),
};

const std::vector<std::string> kReportLines = {
    "<Error> Node    5: No Server listed",
    "<Error> Node    2: Duplicated in the BBSLIST",
    "<Error> Node   40: Invalid connect between node   40 and unknown node   99",
    "<Error> Node   41: Invalid connect between node   40 and unknown node   99",
};

// Both readings report every line as it is made and prune the same table; only the one that
// keeps reports and lines holds them, so that the draw run holds nothing per rejected line.
TEST(ReadAndPruneList, ReportsEverythingAndKeepsWhatItIsAsked) {
  for (const Keep keep : {Keep::kCountsOnly, Keep::kReportsAndLines}) {
    SCOPED_TRACE(keep == Keep::kCountsOnly ? "counts only" : "reports and lines");
    TreeFilePlatform memory;
    memory.file_system.files["bbslist.net"] = JoinLines(kLines, "") + "!EOF\r\n";
    memory.file_system.modified_seconds["bbslist.net"] = 1798976520;
    const ReadList read =
        ReadAndPruneList(memory.files.OpenForReading("bbslist.net", Site::kOpenNodeList),
                         "north/bbslist.net", NodeTable(), memory.output, keep);
    EXPECT_EQ(read.shown_name, "north/bbslist.net");
    EXPECT_EQ(read.modified_seconds, 1798976520);
    EXPECT_EQ(read.node_lines, 7);
    std::vector<std::vector<std::int16_t>> entries;  // node, level, line
    for (const Entry& entry : read.table.entries()) {
      entries.push_back(
          {entry.node_number, entry.level, static_cast<std::int16_t>(entry.line_number)});
    }
    EXPECT_EQ(entries, (std::vector<std::vector<std::int16_t>>{{1, 1, 1}, {2, 2, 2}, {3, 3, 6}}));
    EXPECT_EQ(memory.console.text, JoinLines(kReportLines, "\n"));
    if (keep == Keep::kCountsOnly) {
      EXPECT_TRUE(read.reports.empty());
      EXPECT_TRUE(read.line_texts.empty());
      continue;
    }
    std::vector<std::string> kept_lines;
    std::vector<std::int64_t> kept_line_numbers;
    for (const KeptReport& kept : read.reports) {
      kept_lines.push_back(ReportLine(kept.report));
      kept_line_numbers.push_back(kept.entry.line_number);
    }
    EXPECT_EQ(kept_lines, kReportLines);
    EXPECT_EQ(kept_line_numbers, (std::vector<std::int64_t>{3, 4, 5, 7}));
    ASSERT_EQ(read.line_texts.size(), kLines.size());
    for (std::size_t line = 0; line < kLines.size(); ++line) {
      EXPECT_EQ(read.line_texts[line] + "\r\n", kLines[line]) << line;
    }
  }
}

// The listings of lines and of tree nodes, from the lines the read kept: root 1, 2 below it
// twice (the second line a duplicate) and 3 below 2.
TEST(ReadAndPruneList, ListingsOfLinesAndOfTreeNodes) {
  TreeFilePlatform memory;
  memory.file_system.files["bbslist.net"] =
      NodeLine("1", "", "HST", "Harbour \"Lights\"") + NodeLine("2", "1", "HST", "Night Owl") +
      NodeLine("2", "1", "V32", "Second Owl") + NodeLine("3", "2", "HST", "Caf\x82 \x1B[0m") +
      "!EOF\r\n";
  ReadList read =
      ReadAndPruneList(memory.files.OpenForReading("bbslist.net", Site::kOpenNodeList),
                       "bbslist.net", NodeTable(), memory.output, Keep::kReportsAndLines);
  EXPECT_EQ(ListingOfLine(read, 3), "Second Owl");
  EXPECT_EQ(ListingOfLine(read, 0), "");
  EXPECT_EQ(ListingOfLine(read, 5), "");
  EXPECT_EQ(ListingOfNode(read, 2), "Night Owl");
  EXPECT_EQ(ListingOfNode(read, 99), "");
  read.tree = TreeOf({{1, "{H}", -1}, {2, "{H}", 0}, {3, "{H}", 1}});
  EXPECT_EQ(TreeListings(read),
            (std::vector<std::string>{"Harbour \"Lights\"", "Night Owl", "Caf\u00e9 \u241B[0m"}));
}

}  // namespace
}  // namespace net_tree
