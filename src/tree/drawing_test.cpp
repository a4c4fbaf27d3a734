#include "tree/drawing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/test_text.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

struct DrawingCase {
  std::string_view name;
  std::vector<std::string_view> raw;
  std::vector<std::string_view> drawn;
};

void PrintTo(const DrawingCase& drawing_case, std::ostream* out) { *out << drawing_case.name; }

class Drawing : public testing::TestWithParam<DrawingCase> {};

// The lines drawn, as plain lists of lines.
std::vector<std::string> Drawn(const std::vector<std::string>& raw) {
  PackedLines lines;
  for (const std::string& line : raw) lines.Add(line);
  DrawTree(lines);
  return UnpackedLines(lines);
}

TEST_P(Drawing, Settles) {
  EXPECT_EQ(Drawn(Cp437Lines(GetParam().raw)), Cp437Lines(GetParam().drawn));
}

// Each tree line stands on a row of its own, as it is drawn.
// clang-format off
const DrawingCase kDrawingCases[] = {
    {"FiveLineNetwork",
     {"─   1─   2─  10─  20",
      "     │    │    └  21",
      "     └   3─  30",
      "     │    └  31",
      "     └   4"},
     {"─   1┬   2─  10┬  20",
      "     │         └  21",
      "     ├   3┬  30",
      "     │    └  31",
      "     └   4"}},
    {"RootOnly", {"─   1"}, {"─   1"}},
    {"SingleChainOfFirstChildren", {"─   1─   2─   3─   4"}, {"─   1─   2─   3─   4"}},
    // The last line has nothing below it; a "│" among the number positions is no connector.
    {"SingleLineLosesItsVerticals", {"│ │ 1│   2─   3│"}, {"  │ 1    2─   3 "}},
    {"SingleEmptyLine", {""}, {""}},
    {"RootHorizontalStaysAboveBlankFirstCells",
     {"─   1─   2",
      "     └   3"},
     {"─   1┬   2",
      "     └   3"}},
    // Line 2's "│" in column 11 stands above the end of line 3; the "─" above it must not
    // become "┬", although a vertical line stood below it before the pass removed it.
    {"VerticalAboveShorterLineIsRemoved",
     {"─   1─   2─   3─   4",
      "     │    │    └   5",
      "     └   6"},
     {"─   1┬   2─   3┬   4",
      "     │         └   5",
      "     └   6"}},
    // Line 3's "─" becomes "┬" against line 4 first; then the "│" above it ends there.
    {"VerticalAboveTeeIsRemoved",
     {"─   1─   2─   3─   4",
      "     │    │    └   5",
      "     └   6─   7",
      "     │    └   8"},
     {"─   1┬   2─   3┬   4",
      "     │         └   5",
      "     └   6┬   7",
      "          └   8"}},
    {"BranchAndCornerAboveKeptVertical",
     {"─   1─   2",
      "     └   3",
      "     │    └   4",
      "     └   5"},
     {"─   1┬   2",
      "     ├   3",
      "     │    └   4",
      "     └   5"}},
    {"DigitsNextToChangingConnectorsStay",
     {"─9999─9999",
      "     └1234"},
     {"─9999┬9999",
      "     └1234"}},
    // Box glyphs in number positions would change if the pass looked at them.
    {"NumberPositionsAreNeverExamined",
     {"─└─│1─│─└2",
      " │└│3└│││4"},
     {"─└─│1┬│─└2",
      " │└│3└│││4"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(, Drawing, testing::ValuesIn(kDrawingCases),
                         [](const testing::TestParamInfo<DrawingCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// Taking the pairs top down would look at line 3's "│" in column 11 before the pass removes it
// and draw line 2 as "     │    ├   4┬   5": node 4 would seem to have a later sibling.
TEST(DrawTreeOrderTest, CornerAboveRemovedVerticalStaysCorner) {
  // clang-format off
  const std::vector<std::string> lines = Drawn(Cp437Lines({"─   1─   2─   3",
                                                          "     │    └   4─   5",
                                                          "     │    │    └   6",
                                                          "     └   7"}));
  EXPECT_EQ(lines, Cp437Lines({"─   1┬   2┬   3",
                               "     │    └   4┬   5",
                               "     │         └   6",
                               "     └   7"}));
  // clang-format on
}

std::string Repeat(std::string_view cell, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += Cp437(cell);
  return text;
}

// Only the first 20 cells are settled: from cell 21 on, neither the last line's "│" is removed
// nor the "─" above a reaching-up character turned into "┬".
TEST(DrawLongLine, CellsBehindColumnHundredAreUntouched) {
  const std::vector<std::string> lines =
      Drawn({Repeat("─  12", 22), Repeat("└  34", 18) + Repeat("│  56", 4)});
  EXPECT_EQ(lines[0], Repeat("┬  12", 18) + Repeat("─  12", 4));
  EXPECT_EQ(lines[1], Repeat("└  34", 18) + Repeat("   56", 2) + Repeat("│  56", 2));
}

}  // namespace
}  // namespace net_tree
