#include "tree/output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/tree_file_platform.h"
#include "platform/test_text.h"

namespace net_tree {
namespace {

struct CodedNode {
  std::int16_t node_number;
  std::string_view modem_code;
};

NodeTable TableOf(const std::vector<CodedNode>& nodes) {
  NodeTable table;
  for (const CodedNode& node : nodes) {
    Entry entry;
    entry.node_number = node.node_number;
    entry.modem_code = node.modem_code;
    table.Append(entry);
  }
  return table;
}

std::string Joined(const std::vector<std::string_view>& lines, std::string_view line_end) {
  std::string text;
  for (const std::string_view line : lines) text += Cp437(line) + std::string(line_end);
  return text;
}

struct OutputCase {
  std::string_view name;
  std::vector<std::string_view> tree_lines;
  std::vector<CodedNode> nodes;
  std::vector<std::string_view> output_lines;
};

void PrintTo(const OutputCase& output_case, std::ostream* out) { *out << output_case.name; }

class WriteTreeTest : public testing::TestWithParam<OutputCase> {
 protected:
  TreeFilePlatform memory_;
};

TEST_P(WriteTreeTest, WritesCellsWithModemCodes) {
  const OutputCase& output_case = GetParam();
  WriteTree(memory_.output, Cp437Lines(output_case.tree_lines), TableOf(output_case.nodes));
  EXPECT_EQ(memory_.console.text, Joined(output_case.output_lines, "\n"));
  EXPECT_EQ(memory_.ClosedTreeFile(), Joined(output_case.output_lines, "\r\n"));
}

const std::vector<CodedNode> kExampleNodes = {{1, "{H}"},  {2, "{V}"},  {3, "{?}"},
                                              {4, "{2}"},  {10, "{1}"}, {20, "{D}"},
                                              {21, "{C}"}, {30, "{C}"}, {31, "{H}"}};

// Each tree line stands on a row of its own, as it is drawn.
// clang-format off
const OutputCase kOutputCases[] = {
    {"FiveLineNetwork",
     {"─   1┬   2─  10┬  20",
      "     │         └  21",
      "     ├   3┬  30",
      "     │    └  31",
      "     └   4"},
     kExampleNodes,
     {"─   1{H}┬   2{V}─  10{1}┬  20{D}",
      "        │               └  21{C}",
      "        ├   3{?}┬  30{C}",
      "        │       └  31{H}",
      "        └   4{2}"}},
    {"EmptyTreeLine", {""}, {}, {""}},
    {"RootOnly", {"─   1"}, {{1, "{H}"}}, {"─   1{H}"}},
    // Entries with these numbers exist, yet only a positive number shows a node.
    {"NodeZeroAndNegativeNodeGetBlanks",
     {"─   0─  -5─   7"},
     {{0, "{V}"}, {-5, "{C}"}, {7, "{D}"}},
     {"─   0   ─  -5   ─   7{D}"}},
    {"NodeWithoutEntryGetsNoCodeField",
     {"─   1─   8─   2"},
     {{1, "{H}"}, {2, "{V}"}},
     {"─   1{H}─   8─   2{V}"}},
    {"ShortLastCellIsReadAsItStands",
     {"─   1─  2",
      "     │"},
     {{1, "{H}"}, {2, "{V}"}},
     {"─   1{H}─  2{V}",
      "        │   "}},
    {"CodesAreCutAndPaddedToThree",
     {"─   1─   2"},
     {{1, "AB"}, {2, "ABCD"}},
     {"─   1AB ─   2ABC"}},
    // The tree file is never wrapped; the console wraps between pieces on its own.
    {"TwelveCellLineStaysOneLine",
     {"─   1─   2─   3─   4─   5─   6─   7─   8─   9─  10─  11─  12"},
     {{1, "{H}"}, {2, "{D}"}, {3, "{H}"}, {4, "{D}"}, {5, "{H}"}, {6, "{D}"},
      {7, "{H}"}, {8, "{D}"}, {9, "{H}"}, {10, "{D}"}, {11, "{H}"}, {12, "{D}"}},
     {"─   1{H}─   2{D}─   3{H}─   4{D}─   5{H}─   6{D}─   7{H}─   8{D}─   9{H}─  10{D}"
      "─  11{H}─  12{D}"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, WriteTreeTest, testing::ValuesIn(kOutputCases),
                         [](const testing::TestParamInfo<OutputCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

/// Keeps every console piece apart, with "\n" standing for an EndLine.
class RecordingConsole : public Console {
 public:
  void Clear() override {}
  void WritePieces(std::string_view text, std::span<const std::size_t> sizes) override {
    for (const std::size_t size : sizes) {
      pieces.emplace_back(text.substr(0, size));
      text.remove_prefix(size);
    }
  }
  void EndLine() override { pieces.emplace_back("\n"); }
  void Flush() override {}
  void WriteErrorStream(std::string_view) override {}

  std::vector<std::string> pieces;
};

TEST(WriteTreePiecesTest, EveryCellAndCodeFieldIsAPieceOfItsOwn) {
  TreeFilePlatform memory;
  RecordingConsole console;
  const RunOutput output{console, memory.tree_file};

  WriteTree(output, Cp437Lines({"─   1─   8", "     └   2", ""}),
            TableOf({{1, "{H}"}, {2, "{V}"}}));

  EXPECT_EQ(console.pieces, Cp437Lines({"─   1", "{H}", "─   8", "\n", "     ", "   ", "└   2",
                                        "{V}", "\n", "\n"}));
}

}  // namespace
}  // namespace net_tree
