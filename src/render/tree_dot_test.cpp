#include "render/tree_dot.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tree/test_trees.h"

namespace net_tree {
namespace {

// The digraph with every position but the root's, which stands at the origin, left out: where
// the others stand is the layout's to say.
std::string WithoutPositions(const std::string& dot) {
  const std::string root = "pos=\"0.00,0.00!\"";
  std::string shown = dot;
  const std::size_t at = shown.find(root);
  if (at != std::string::npos) shown.replace(at, root.size(), "ROOT");
  return std::regex_replace(shown, std::regex("pos=\"-?[0-9]+\\.[0-9]{2},-?[0-9]+\\.[0-9]{2}!\""),
                            "pos");
}

constexpr const char* kHead =
    "digraph \"net_tree\" {\n"
    "  layout=neato;\n"
    "  splines=line;\n"
    "  outputorder=edgesfirst;\n";
constexpr const char* kNodeDefaults =
    "  node [shape=box, style=filled, fixedsize=shape, fontname=\"Courier,monospace\", "
    "fontsize=10];\n";

// The legend's table with these counts of {D}, {H}, {V}, {C}, {2}, {1} and {?}.
std::string Legend(const std::vector<int>& counts) {
  const char* const rows[][3] = {
      {"#56B4E9", "{D}", "HST/V32 Dual Standard"},
      {"#E69F00", "{H}", "HST"},
      {"#009E73", "{V}", "V32"},
      {"#F0E442", "{C}", "CompuCom"},
      {"#CC79A7", "{2}", "2400"},
      {"#D55E00", "{1}", "1200"},
      {"#E0E0E0", "{?}", "Unknown"},
  };
  std::string legend =
      "  \"legend\" [shape=none, margin=0, fontname=\"Courier,monospace\", fontsize=10, pos, "
      "label=<\n"
      "    <table border=\"0\" cellborder=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
      "      <tr><td colspan=\"3\">Modem types</td></tr>\n";
  for (std::size_t row = 0; row < 7; ++row) {
    legend += std::string("      <tr><td bgcolor=\"") + rows[row][0] + "\">" + rows[row][1] +
              "</td><td align=\"left\">" + rows[row][2] + "</td><td align=\"right\">" +
              std::to_string(counts[row]) + "</td></tr>\n";
  }
  return legend + "    </table>>];\n";
}

// Root 1 with 2 and 0 below it, 2 with -12 and 5; node 5 has no entry and so no code. Each
// vertex a box of its code's colour, as wide as four digits and as tall as two lines, with its
// listing as its tooltip where it has one; the edges follow their vertices in drawing order.
TEST(FormatTreeAsDotTest, VerticesColoursTooltipsAndLegend) {
  const TreeModel tree =
      TreeOf({{1, "{D}", -1}, {2, "{H}", 0}, {-12, "{V}", 1}, {5, "", 1}, {0, "{?}", 0}});
  const std::vector<std::string> listings = {"Hub", "Two", "", "Five", "Zero"};
  EXPECT_EQ(WithoutPositions(FormatTreeAsDot(tree, listings, DotLabels::kNumberAndCode)),
            std::string(kHead) + Legend({1, 1, 1, 0, 0, 0, 1}) + kNodeDefaults +
                "  \"n1\" [label=\"1\\n{D}\", fillcolor=\"#56B4E9\", width=0.50, height=0.44, "
                "ROOT, tooltip=\"Hub\"];\n"
                "  \"n2\" [label=\"2\\n{H}\", fillcolor=\"#E69F00\", width=0.50, height=0.44, pos, "
                "tooltip=\"Two\"];\n"
                "  \"n1\" -> \"n2\";\n"
                "  \"n-12\" [label=\"-12\\n{V}\", fillcolor=\"#009E73\", width=0.50, "
                "height=0.44, pos];\n"
                "  \"n2\" -> \"n-12\";\n"
                "  \"n5\" [label=\"5\", fillcolor=\"#FFFFFF\", width=0.50, height=0.28, pos, "
                "tooltip=\"Five\"];\n"
                "  \"n2\" -> \"n5\";\n"
                "  \"n0\" [label=\"0\\n{?}\", fillcolor=\"#E0E0E0\", width=0.50, height=0.44, "
                "pos, tooltip=\"Zero\"];\n"
                "  \"n1\" -> \"n0\";\n"
                "}\n");
}

// The listing stands for itself in the tooltip and, with kWithListing, under the number and the
// code in a box as wide as it: the quote escaped for DOT, the backslash for Graphviz, which reads
// a tooltip's twice, the ampersand as an entity, since Graphviz reads "&lt;" as "<"; "<", ">"
// and the characters beyond ASCII as they are (Graphviz escapes them for SVG), a control
// character as the picture the listing holds.
TEST(FormatTreeAsDotTest, ListingsAreEscapedInTooltipsAndLabels) {
  const TreeModel tree = TreeOf({{7, "{H}", -1}});
  const std::vector<std::string> listings = {"A \"q\" \\N &lt; <b> Caf\u00e9 \u241B[2J"};
  const std::string in_label = "A \\\"q\\\" \\\\N &amp;lt; <b> Caf\u00e9 \u241B[2J";
  const std::string in_tooltip = "A \\\"q\\\" \\\\\\\\N &amp;lt; <b> Caf\u00e9 \u241B[2J";
  EXPECT_EQ(WithoutPositions(FormatTreeAsDot(tree, listings, DotLabels::kNumberAndCode)),
            std::string(kHead) + Legend({0, 1, 0, 0, 0, 0, 0}) + kNodeDefaults +
                "  \"n7\" [label=\"7\\n{H}\", fillcolor=\"#E69F00\", width=0.50, height=0.44, "
                "ROOT, tooltip=\"" +
                in_tooltip + "\"];\n}\n");
  // 27 characters: 27 times 6 points and 12 of margin are 2.42 inches.
  EXPECT_EQ(WithoutPositions(FormatTreeAsDot(tree, listings, DotLabels::kWithListing)),
            std::string(kHead) + Legend({0, 1, 0, 0, 0, 0, 0}) + kNodeDefaults +
                "  \"n7\" [label=\"7 {H}\\n" + in_label +
                "\", fillcolor=\"#E69F00\", width=2.42, height=0.44, ROOT, tooltip=\"" +
                in_tooltip + "\"];\n}\n");
}

// A code from the model is CP437 like the list: its quote and backslash escaped, its glyphs in
// UTF-8. Without listings there is no tooltip and no listing in a label.
TEST(FormatTreeAsDotTest, CodesAreEscapedAndNoListingsShowNone) {
  const std::string dot =
      FormatTreeAsDot(TreeOf({{7, "\"\\\xC4", -1}}), {}, DotLabels::kWithListing);
  EXPECT_NE(dot.find("  \"n7\" [label=\"7\\n\\\"\\\\\u2500\", fillcolor=\"#FFFFFF\", width=0.50, "
                     "height=0.44, pos=\"0.00,0.00!\"];\n"),
            std::string::npos)
      << dot;
  EXPECT_EQ(dot.find("tooltip"), std::string::npos);
}

TEST(FormatTreeAsDotTest, EmptyTreeIsAGraphWithoutVertices) {
  EXPECT_EQ(FormatTreeAsDot(TreeModel(), {}, DotLabels::kNumberAndCode),
            std::string(kHead) + kNodeDefaults + "}\n");
}

}  // namespace
}  // namespace net_tree
