#include "render/run_json.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tree/test_trees.h"

namespace net_tree {
namespace {

// Five node lines: three in the tree, a duplicate and a node behind an unknown server; the
// second line of the file was read as two node lines. The listings hold what a JSON string must
// escape: the quote and the backslash.
RunRecord SmallRun() {
  RunRecord run;
  run.title = "Harbour \"Net\" Tree";
  run.date = "16th February 1992";
  run.node_lines = {
      {1, 1, 0, "{D}", 1, std::nullopt, 1, "Hub \"One\""},
      {2, 2, 1, "{H}", 2, std::nullopt, 2, "C:\\BBS <b>&amp;"},
      {3, 2, 1, "{V}", 0, NodeReport{ReportKind::kDuplicate, 2, 0, 0, 3, 2}, 2, "Copy"},
      {4, 77, 999, "{?}", 0, NodeReport{ReportKind::kUnknownServer, 77, 76, 999, 4, 3}, 3, ""},
      {5, -3, 2, "{2}", 3, std::nullopt, 4, "\u241B[2J Caf\u00e9"},
  };
  run.tree = TreeOf({{1, "{D}", -1}, {2, "{H}", 0}, {-3, "{2}", 1}});
  run.tree_listings = {"Hub \"One\"", "C:\\BBS <b>&amp;", "\u241B[2J Caf\u00e9"};
  return run;
}

// The document without the lines of its "listing" members.
std::string WithoutListings(const std::string& json) {
  std::string kept;
  std::size_t start = 0;
  while (start < json.size()) {
    const std::size_t end = json.find('\n', start) + 1;
    const std::string line = json.substr(start, end - start);
    if (line.find("\"listing\": ") == std::string::npos) kept += line;
    start = end;
  }
  return kept;
}

TEST(JsonRun, SmallRun) {
  const std::string json = FormatRunAsJson(SmallRun(), Listings::kShown);
  EXPECT_EQ(json, R"({
  "format": 1,
  "title": "Harbour \"Net\" Tree",
  "date": "16th February 1992",
  "node_lines": [
    {
      "line": 1,
      "file_line": 1,
      "node": 1,
      "server": 0,
      "modem": "{D}",
      "level": 1,
      "listing": "Hub \"One\"",
      "outcome": "tree"
    },
    {
      "line": 2,
      "file_line": 2,
      "node": 2,
      "server": 1,
      "modem": "{H}",
      "level": 2,
      "listing": "C:\\BBS <b>&amp;",
      "outcome": "tree"
    },
    {
      "line": 3,
      "file_line": 2,
      "node": 2,
      "server": 1,
      "modem": "{V}",
      "level": 0,
      "listing": "Copy",
      "outcome": "report",
      "kind": "duplicate",
      "report": "Duplicated in the BBSLIST"
    },
    {
      "line": 4,
      "file_line": 3,
      "node": 77,
      "server": 999,
      "modem": "{?}",
      "level": 0,
      "listing": "",
      "outcome": "report",
      "kind": "unknown-server",
      "connecting_node": 76,
      "other_node": 999,
      "report": "Invalid connect between node   76 and unknown node  999"
    },
    {
      "line": 5,
      "file_line": 4,
      "node": -3,
      "server": 2,
      "modem": "{2}",
      "level": 3,
      "listing": "␛[2J Café",
      "outcome": "tree"
    }
  ],
  "tree": [
    {
      "node": 1,
      "modem": "{D}",
      "listing": "Hub \"One\"",
      "children": [
        {
          "node": 2,
          "modem": "{H}",
          "listing": "C:\\BBS <b>&amp;",
          "children": [
            {
              "node": -3,
              "modem": "{2}",
              "listing": "␛[2J Café",
              "children": []
            }
          ]
        }
      ]
    }
  ]
}
)");
  // Without the listings the document is the same, but for the listing members.
  EXPECT_EQ(FormatRunAsJson(SmallRun(), Listings::kLeftOut), WithoutListings(json));
  EXPECT_NE(WithoutListings(json), json);
}

// A list of nothing but its end marker line: no node lines and an empty tree line.
TEST(JsonRun, RunWithoutNodeLines) {
  const RunRecord run{"T", "D", {}, TreeModel()};
  EXPECT_EQ(FormatRunAsJson(run, Listings::kShown), R"({
  "format": 1,
  "title": "T",
  "date": "D",
  "node_lines": [],
  "tree": []
}
)");
}

// Each node of the tree under the node above it, siblings in drawing order, also after a deeper
// part of the tree; a node that no entry holds has an empty code.
TEST(JsonRun, TreeNestsEveryNodeUnderTheNodeAboveIt) {
  const RunRecord run{
      "T", "D", {}, TreeOf({{1, "{D}", -1}, {2, "{H}", 0}, {20, "{V}", 1}, {3, "", 0}})};
  const std::string json = FormatRunAsJson(run, Listings::kLeftOut);
  EXPECT_EQ(json.substr(json.find("  \"tree\"")), R"(  "tree": [
    {
      "node": 1,
      "modem": "{D}",
      "children": [
        {
          "node": 2,
          "modem": "{H}",
          "children": [
            {
              "node": 20,
              "modem": "{V}",
              "children": []
            }
          ]
        },
        {
          "node": 3,
          "modem": "",
          "children": []
        }
      ]
    }
  ]
}
)");
}

}  // namespace
}  // namespace net_tree
