#include "tree/output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/tree_file_platform.h"
#include "platform/testing/test_text.h"
#include "tree/drawing.h"
#include "tree/test_trees.h"
#include "tree/tree_lines.h"

namespace net_tree {
namespace {

std::string Joined(const std::vector<std::string_view>& lines, std::string_view line_end) {
  return JoinLines(Cp437Lines(lines), line_end);
}

struct OutputCase {
  std::string_view name;
  std::vector<HandNode> tree;
  std::vector<std::string_view> output_lines;
};

void PrintTo(const OutputCase& output_case, std::ostream* out) { *out << output_case.name; }

class WriteTreeTest : public testing::TestWithParam<OutputCase> {
 protected:
  TreeFilePlatform memory_;
};

// The raw tree lines of `tree`, drawn, as the tree phase hands them to the output.
PackedLines DrawnLines(const TreeModel& tree) {
  PackedLines lines = RawTreeLines(tree);
  DrawTree(lines);
  return lines;
}

TEST_P(WriteTreeTest, Cells) {
  const TreeModel tree = TreeOf(GetParam().tree);
  WriteTree(memory_.output, DrawnLines(tree), tree);
  EXPECT_EQ(memory_.console.text, Joined(GetParam().output_lines, "\n"));
  EXPECT_EQ(memory_.ClosedTreeFile(), Joined(GetParam().output_lines, "\r\n"));
}

// Root 1 with 2, 3 and 4 below it; 10 below 2; 20 and 21 below 10; 30 and 31 below 3.
const std::vector<HandNode> kExampleTree = {
    {1, "{H}", -1}, {2, "{V}", 0},  {10, "{1}", 1}, {20, "{D}", 2}, {21, "{C}", 2},
    {3, "{?}", 0},  {30, "{C}", 5}, {31, "{H}", 5}, {4, "{2}", 0},
};

std::vector<HandNode> Chain(int length) {
  std::vector<HandNode> chain;
  for (int node = 1; node <= length; ++node) {
    chain.push_back({static_cast<std::int16_t>(node), node % 2 == 1 ? "{H}" : "{D}", node - 2});
  }
  return chain;
}

// Each tree line stands on a row of its own, as it is drawn.
// clang-format off
const OutputCase kOutputCases[] = {
    {"FiveLineNetwork",
     kExampleTree,
     {"─   1{H}┬   2{V}─  10{1}┬  20{D}",
      "        │               └  21{C}",
      "        ├   3{?}┬  30{C}",
      "        │       └  31{H}",
      "        └   4{2}"}},
    {"EmptyTree", {}, {""}},
    {"RootOnly", {{1, "{H}", -1}}, {"─   1{H}"}},
    // These nodes have codes, yet only a positive number shows one.
    {"NodeZeroAndNegativeNodeGetBlanks",
     {{0, "{V}", -1}, {-5, "{C}", 0}, {7, "{D}", 1}},
     {"─   0   ─  -5   ─   7{D}"}},
    {"NodeWithoutEntryGetsNoCodeField",
     {{1, "{H}", -1}, {8, "", 0}, {2, "{V}", 1}, {9, "", 0}},
     {"─   1{H}┬   8─   2{V}",
      "        └   9"}},
    {"CodesAreCutAndPaddedToThree",
     {{1, "AB", -1}, {2, "ABCD", 0}},
     {"─   1AB ─   2ABC"}},
    // The tree file is never wrapped; the console wraps between pieces on its own.
    {"TwelveCellLineStaysOneLine",
     Chain(12),
     {"─   1{H}─   2{D}─   3{H}─   4{D}─   5{H}─   6{D}─   7{H}─   8{D}─   9{H}─  10{D}"
      "─  11{H}─  12{D}"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(, WriteTreeTest, testing::ValuesIn(kOutputCases),
                         [](const testing::TestParamInfo<OutputCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

/// Keeps every console piece apart, with "\n" standing for an EndLine.
class RecordingConsole : public Console {
 public:
  void Clear() override {}
  void Write(std::string_view piece) override { pieces.emplace_back(piece); }
  void EndLine() override { pieces.emplace_back("\n"); }
  void Flush() override {}
  void WriteErrorStream(std::string_view) override {}

  std::vector<std::string> pieces;
};

// Node 8 has no entry: its cell is a piece without a code field behind it. The second line is
// longer than the first.
TEST(WriteTreePieces, EveryCellAndCodeFieldIsAPieceOfItsOwn) {
  TreeFilePlatform memory;
  RecordingConsole console;
  const RunOutput output{console, memory.tree_file};

  const TreeModel tree = TreeOf(
      {{1, "{H}", -1}, {8, "", 0}, {2, "{V}", 1}, {3, "{D}", 0}, {4, "{C}", 3}, {5, "{?}", 4}});
  WriteTree(output, DrawnLines(tree), tree);

  // clang-format off
  EXPECT_EQ(console.pieces,
            Cp437Lines({"─   1", "{H}", "┬   8", "─   2", "{V}", "\n",
                        "     ", "   ", "└   3", "{D}", "─   4", "{C}", "─   5", "{?}", "\n"}));
  // clang-format on
}

}  // namespace
}  // namespace net_tree
