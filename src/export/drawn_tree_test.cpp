/*
 * Checks the nesting of drawn tree lines in two ways. Hand-drawn cases are flattened by Describe
 * into a short text, so one string comparison covers order, depth and modem codes. The random test
 * draws a generated table with the program's own steps (route keys, sort, transformation,
 * drawing), nests the lines and compares the result with places read straight from the same keys.
 * Two further tests cover a chain down to the deepest level and a number too large for 16 bits.
 */
#include "export/drawn_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/test_nodes.h"
#include "platform/test_text.h"
#include "routes/route_keys.h"
#include "routes/transformation.h"
#include "text/layout.h"
#include "tree/drawing.h"

namespace net_tree {
namespace {

// The nodes written compactly: number, modem code, and the nodes below in parentheses, as in
// "1{H}(2{V},3)".
std::string Describe(const std::vector<TreeNode>& nodes) {
  std::string text;
  for (const TreeNode& node : nodes) {
    // Each recursive call starts its own text, so commas separate only siblings and none follows
    // an opening parenthesis.
    if (!text.empty()) text += ',';
    text += std::to_string(node.node_number);
    text += node.modem_code;
    if (node.children.empty()) continue;
    text += '(';
    text += Describe(node.children);
    text += ')';
  }
  return text;
}

// Root 1 with 2, 3 and 4 below it; 10 below 2; 20 and 21 below 10; 30 and 31 below 3.
const std::vector<TestNode> kNineNodes = {
    {1, 0, 1, "{H}"}, {2, 1, 2, "{V}"},  {10, 2, 3, "{1}"}, {20, 10, 4, "{D}"}, {21, 10, 4, "{C}"},
    {3, 1, 2, "{?}"}, {30, 3, 3, "{C}"}, {31, 3, 3, "{H}"}, {4, 1, 2, "{2}"},
};
constexpr std::string_view kNineNodeTree = "1{H}(2{V}(10{1}(20{D},21{C})),3{?}(30{C},31{H}),4{2})";

// The nodes supply only modem codes to the nesting; who stands below whom comes from the lines
// alone.
struct NestingCase {
  std::string_view name;
  std::vector<std::string_view> lines;
  std::vector<TestNode> nodes;
  std::string_view nesting;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw contents.
void PrintTo(const NestingCase& nesting_case, std::ostream* out) { *out << nesting_case.name; }

class NestDrawnTreeTest : public testing::TestWithParam<NestingCase> {};

TEST_P(NestDrawnTreeTest, NestsEveryNodeUnderTheNearestNodeOfTheLevelBefore) {
  // Cells are cut by bytes, and a box character takes three bytes in UTF-8 but one in CP437, so
  // the lines must be converted before they are nested.
  const std::vector<std::string> lines = Cp437Lines(GetParam().lines);
  EXPECT_EQ(Describe(NestDrawnTree(lines, MakeTable(GetParam().nodes))), GetParam().nesting);
}

// clang-format off
const NestingCase kNestingCases[] = {
    {"DrawnNineNodes",
     {"─   1┬   2─  10┬  20",
      "     │         └  21",
      "     ├   3┬  30",
      "     │    └  31",
      "     └   4"},
     kNineNodes, kNineNodeTree},
    // The connectors are not read: the lines before the drawing pass nest the same way.
    {"RawNineNodes",
     {"─   1─   2─  10─  20",
      "     │    │    └  21",
      "     └   3─  30",
      "     │    └  31",
      "     └   4"},
     kNineNodes, kNineNodeTree},
    {"RootOnly", {"─   1"}, {{1, 0, 1, "{D}"}}, "1{D}"},
    {"EmptyTreeLine", {""}, {}, ""},
    {"NoTreeLines", {}, {}, ""},
    // "   0" is a node, "    " is none; node 0 and negative nodes have their entries' codes,
    // and -12 has no entry.
    {"NodeZeroAndNegativeNodes",
     {"─   1┬   0─  -5",
      "     ├-999",
      "     └   7┬   0",
      "          └ -12"},
     {{1, 0, 1, "{D}"}, {0, 1, 2, "{H}"}, {-5, 0, 3, "{V}"}, {-999, 1, 2, "{C}"},
      {7, 1, 2, "{2}"}},
     "1{D}(0{H}(-5{V}),-999{C},7{2}(0{H},-12))"},
    {"NodeThatNoEntryHoldsHasNoCode", {"─   1─   2"}, {{1, 0, 1, "{D}"}}, "1{D}(2)"},
    {"NodeWithNothingAtTheLevelBeforeStandsAtTheTop",
     {"     │    └   5"}, {{5, 2, 3, "{1}"}}, "5{1}"},
    {"ShortLastCellStillShowsItsNode", {"─   1─  2"}, {{1, 0, 1, "{D}"}}, "1{D}(2)"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, NestDrawnTreeTest, testing::ValuesIn(kNestingCases),
                         [](const testing::TestParamInfo<NestingCase>& param_info) {
                           // The name becomes part of the test name, so it must be unique and hold
                           // only letters, digits and underscores.
                           return std::string(param_info.param.name);
                         });

TEST(NestDrawnTreeTest, TwentyLevelChainNestsTwentyDeep) {
  std::string line;
  std::vector<TestNode> nodes;
  for (std::int16_t level = 1; level <= kMaxLevel; ++level) {
    const auto node = static_cast<std::int16_t>(100 + level);
    // Numbers from 101 up keep three digits, so connector, blank and number fill the five
    // characters of a cell exactly.
    line += Cp437("─") + std::string(" ") + std::to_string(node);
    nodes.push_back({node, static_cast<std::int16_t>(node - 1), level, "{V}"});
  }
  std::vector<TreeNode> tree = NestDrawnTree({line}, MakeTable(nodes));
  for (const TestNode& expected : nodes) {
    ASSERT_EQ(tree.size(), 1u) << "above node " << expected.node_number;
    EXPECT_EQ(tree.front().node_number, expected.node_number);
    EXPECT_EQ(tree.front().modem_code, "{V}");
    // The children are copied first because they live inside the vector being assigned to;
    // assigning them directly would read from elements that the assignment overwrites.
    tree = std::vector<TreeNode>(tree.front().children);
  }
  EXPECT_TRUE(tree.empty());
}

TEST(NestDrawnTreeTest, NumberBeyondSixteenBitsFailsAsInTheTreeOutput) {
  try {
    // The four number positions hold "9E99", which is read in exponent form and so exceeds 16 bits
    // although it fits the cell.
    NestDrawnTree({Cp437("─9E99")}, NodeTable());
    FAIL() << "a cell beyond 16 bits was nested";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), ErrorNumber::kOverflow);
    EXPECT_EQ(failure.site(), Site::kCellNodeNumber);
  }
}

// A table of `size` nodes of distinct numbers (node 0 and negative ones among them) whose
// servers come before them, no deeper than the deepest level.
NodeTable RandomTree(std::mt19937& random, int size) {
  constexpr std::array<std::string_view, 7> kCodes = {"{D}", "{H}", "{V}", "{C}",
                                                      "{2}", "{1}", "{?}"};
  std::vector<std::int16_t> numbers = {0, -1, -999, 9999};
  for (std::int16_t number = 2; number < 2 + size; ++number) numbers.push_back(number);
  std::shuffle(numbers.begin(), numbers.end(), random);
  // The root takes one place, so size - 1 numbers are kept. For size 300 the pool holds 4 + 300
  // numbers, of which 299 survive the shuffle and cut.
  numbers.resize(static_cast<std::size_t>(size - 1));
  std::vector<TestNode> nodes = {{1, 0, 1, kCodes[0]}};
  for (const std::int16_t number : numbers) {
    TestNode server;
    // Draws again while the chosen server is at the deepest level. The root at level 1 stays
    // eligible, so a server can be found in each round.
    do {
      server = nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(random)];
    } while (server.level == kMaxLevel);
    nodes.push_back({number, server.node_number, static_cast<std::int16_t>(server.level + 1),
                     kCodes[random() % kCodes.size()]});
  }
  return MakeTable(nodes);
}

// A node as the nesting places it, depth first: its number, its code and its server's number.
struct PlacedNode {
  std::int16_t node_number;
  std::string modem_code;
  std::int16_t server;
  // The defaulted comparison lets whole vectors of places be compared in one assertion.
  bool operator==(const PlacedNode&) const = default;
};

// Passes each node's number down as the server of its children; the caller gives 0 for the nodes
// at the top, matching what PlacesByKeys gives a key of one field.
void PlaceDepthFirst(const std::vector<TreeNode>& nodes, std::int16_t server,
                     std::vector<PlacedNode>& placed) {
  for (const TreeNode& node : nodes) {
    placed.push_back({node.node_number, node.modem_code, server});
    PlaceDepthFirst(node.children, node.node_number, placed);
  }
}

std::int16_t FieldValue(std::string_view field) {
  // stoi skips leading blanks, so a right-aligned field needs no trimming.
  return static_cast<std::int16_t>(std::stoi(std::string(field)));
}

// The order of the sorted keys is the drawing order; a key's last field is its node, the field
// before it the server.
std::vector<PlacedNode> PlacesByKeys(const std::vector<std::string>& sorted_keys,
                                     const NodeTable& table) {
  constexpr std::size_t kFieldWidth = 5;
  std::vector<PlacedNode> placed;
  for (const std::string& key : sorted_keys) {
    // A key of 15 characters has 3 fields: the node starts at position 10 and its server at
    // position 5.
    const std::size_t fields = key.size() / kFieldWidth;
    const std::int16_t node = FieldValue(std::string_view(key).substr((fields - 1) * kFieldWidth));
    const std::int16_t server =
        fields == 1 ? 0 : FieldValue(std::string_view(key).substr((fields - 2) * kFieldWidth, 5));
    placed.push_back({node, std::string(table.at(table.IndexOf(node)).modem_code), server});
  }
  return placed;
}

TEST(NestDrawnTreeTest, NestsWhatTheRouteKeysSayAfterTransformationAndDrawing) {
  // The fixed seed repeats the same trees in each run with the same library, so a failing round
  // can be run again.
  std::mt19937 random(1992);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const NodeTable table = RandomTree(random, 300);
    std::vector<std::string> keys;
    // Table indexes start at 1; IndexOf uses 0 to say that no entry holds a number.
    for (std::int16_t index = 1; index <= table.count(); ++index) {
      keys.push_back(RouteKey(table, index));
    }
    // The transformation takes sorted keys, and PlacesByKeys relies on the same order to list
    // nodes as they are drawn.
    std::sort(keys.begin(), keys.end());
    PackedLines sorted;
    for (const std::string& key : keys) sorted.Add(key);
    const PackedLines sketch = TransformSortedKeys(sorted);
    std::vector<std::string> lines;
    // The lines are copied into strings of their own because DrawTree changes them in place.
    for (std::size_t index = 0; index < sketch.size(); ++index) lines.emplace_back(sketch[index]);
    DrawTree(lines);

    std::vector<PlacedNode> placed;
    PlaceDepthFirst(NestDrawnTree(lines, table), 0, placed);
    ASSERT_EQ(placed, PlacesByKeys(keys, table));
  }
}

}  // namespace
}  // namespace net_tree
