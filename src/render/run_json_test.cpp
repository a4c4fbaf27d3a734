#include "render/run_json.h"

#include <gtest/gtest.h>

#include <string>

#include "tree/test_trees.h"

namespace net_tree {
namespace {

// Five node lines: three in the tree, a duplicate and a node behind an unknown server; the
// second line of the file was read as two node lines.
RunRecord SmallRun() {
  RunRecord run;
  run.title = "Harbour \"Net\" Tree";
  run.date = "16th February 1992";
  run.node_lines = {
      {1, 1, 0, "{D}", 1, std::nullopt, 1},
      {2, 2, 1, "{H}", 2, std::nullopt, 2},
      {3, 2, 1, "{V}", 0, NodeReport{ReportKind::kDuplicate, 2, 0, 0, 3, 2}, 2},
      {4, 77, 999, "{?}", 0, NodeReport{ReportKind::kUnknownServer, 77, 76, 999, 4, 3}, 3},
      {5, -3, 2, "{2}", 3, std::nullopt, 4},
  };
  run.tree = TreeOf({{1, "{D}", -1}, {2, "{H}", 0}, {-3, "{2}", 1}});
  return run;
}

TEST(JsonRun, SmallRun) {
  EXPECT_EQ(FormatRunAsJson(SmallRun()), R"({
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
      "outcome": "tree"
    },
    {
      "line": 2,
      "file_line": 2,
      "node": 2,
      "server": 1,
      "modem": "{H}",
      "level": 2,
      "outcome": "tree"
    },
    {
      "line": 3,
      "file_line": 2,
      "node": 2,
      "server": 1,
      "modem": "{V}",
      "level": 0,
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
      "outcome": "tree"
    }
  ],
  "tree": [
    {
      "node": 1,
      "modem": "{D}",
      "children": [
        {
          "node": 2,
          "modem": "{H}",
          "children": [
            {
              "node": -3,
              "modem": "{2}",
              "children": []
            }
          ]
        }
      ]
    }
  ]
}
)");
}

// A list of nothing but its end marker line: no node lines and an empty tree line.
TEST(JsonRun, RunWithoutNodeLines) {
  const RunRecord run{"T", "D", {}, TreeModel()};
  EXPECT_EQ(FormatRunAsJson(run), R"({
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
  const std::string json = FormatRunAsJson(run);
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
