#include "render/tree_dot.h"

#include <gtest/gtest.h>

#include <string>

#include "tree/test_trees.h"

namespace net_tree {
namespace {

// Root 1 with 2 and 0 below it, 2 with -12 and 5; node 5 has no entry and so no code.
TEST(FormatTreeAsDotTest, SmallTreeDepthFirstInDrawingOrder) {
  const TreeModel tree =
      TreeOf({{1, "{D}", -1}, {2, "{H}", 0}, {-12, "{V}", 1}, {5, "", 1}, {0, "{?}", 0}});
  EXPECT_EQ(FormatTreeAsDot(tree), R"(digraph "net_tree" {
  rankdir=LR;
  ordering=out;
  "n1" [label="1\n{D}"];
  "n2" [label="2\n{H}"];
  "n1" -> "n2";
  "n-12" [label="-12\n{V}"];
  "n2" -> "n-12";
  "n5" [label="5"];
  "n2" -> "n5";
  "n0" [label="0\n{?}"];
  "n1" -> "n0";
}
)");
}

TEST(FormatTreeAsDotTest, QuoteAndBackslashInACodeAreEscaped) {
  EXPECT_EQ(FormatTreeAsDot(TreeOf({{7, "\"\\\xC4", -1}})),
            "digraph \"net_tree\" {\n"
            "  rankdir=LR;\n"
            "  ordering=out;\n"
            "  \"n7\" [label=\"7\\n\\\"\\\\─\"];\n"
            "}\n");
}

TEST(FormatTreeAsDotTest, EmptyTreeIsAGraphWithoutVertices) {
  EXPECT_EQ(FormatTreeAsDot(TreeModel()),
            "digraph \"net_tree\" {\n  rankdir=LR;\n  ordering=out;\n}\n");
}

}  // namespace
}  // namespace net_tree
