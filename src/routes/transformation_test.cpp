#include "routes/transformation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/test_nodes.h"
#include "nodelist/tree_file_platform.h"
#include "platform/expect_failure.h"
#include "platform/memory_platform.h"
#include "platform/test_text.h"
#include "routes/memory_sort.h"
#include "routes/route_keys.h"

namespace net_tree {
namespace {

PackedLines Packed(const std::vector<std::string>& lines) {
  PackedLines packed;
  for (const std::string& line : lines) packed.Add(line);
  return packed;
}

// Sorted keys in, tree lines out, as plain lists of lines.
std::vector<std::string> Transform(const std::vector<std::string>& sorted_keys) {
  return UnpackedLines(TransformSortedKeys(Packed(sorted_keys)));
}

const std::vector<std::string> kSixNodeKeys = {
    "    1",      "    1    2", "    1    2    4", "    1    2    4    5", "    1    2    4    6",
    "    1    3",
};

const std::vector<std::string_view> kSixNodeLines = {
    "─   1─   2─   4─   5",
    "     │    │    └   6",
    "     └   3",
};

// Root 1 with 2, 3 and 4 below it; 10 below 2; 20 and 21 below 10; 30 and 31 below 3.
const std::vector<std::string> kNineNodeKeys = {
    "    1",
    "    1    2",
    "    1    2   10",
    "    1    2   10   20",
    "    1    2   10   21",
    "    1    3",
    "    1    3   30",
    "    1    3   31",
    "    1    4",
};

const std::vector<std::string_view> kNineNodeLines = {
    "─   1─   2─  10─  20", "     │    │    └  21", "     └   3─  30",
    "     │    └  31",      "     └   4",
};

struct SketchCase {
  const char* name;
  std::vector<std::string> sorted_keys;
  std::vector<std::string_view> lines;
};

TEST(PackedLinesTest, KeepsEveryLineApartEmptyOnesIncluded) {
  PackedLines lines;
  lines.Add("");
  lines.Add("    1    2");
  lines.text().append("\xC4   1");
  lines.text().push_back('\r');
  lines.EndLine();
  lines.EndLine();
  lines.Add("x\n");
  EXPECT_EQ(UnpackedLines(lines),
            (std::vector<std::string>{"", "    1    2", "\xC4   1\r", "", "x\n"}));
}

TEST(TransformSortedKeysTest, PlacesEveryNodeOnceInTheCellOfItsLevel) {
  const SketchCase cases[] = {
      {"six nodes", kSixNodeKeys, kSixNodeLines},
      {"nine nodes", kNineNodeKeys, kNineNodeLines},
      {"no keys", {}, {""}},
      {"root alone", {"    1"}, {"─   1"}},
      {"chain", {"    1", "    1    7", "    1    7    9"}, {"─   1─   7─   9"}},
      {"two nodes below the root",
       {"    1", "    1    7", "    1    8"},
       {"─   1─   7", "     └   8"}},
      {"branch off at level three after a deep route",
       {"    1", "    1    2", "    1    2    3", "    1    2    3    4",
        "    1    2    3    4    5", "    1    2    6"},
       {"─   1─   2─   3─   4─   5", "     │    └   6"}},
      {"node 0 with later siblings",
       {"    1", "    1    0", "    1    0    7", "    1    5"},
       {"─   1─   0─   7", "     └   5"}},
      {"node 0 below node 0",
       {"    1", "    1    0", "    1    0    0", "    1    0    0    3", "    1    0    4"},
       {"─   1─   0─   0─   3", "     │    └   4"}},
      {"negative and four-digit numbers",
       {"    1", "    1 9999", "    1 9999 -999"},
       {"─   1─9999─-999"}},
      {"repeated key",
       {"    1", "    1    2", "    1    2", "    1    3"},
       {"─   1─   2", "     └   3"}},
      {"same number below two nodes",
       {"    1", "    1    2", "    1    2    4", "    1    3", "    1    3    4"},
       {"─   1─   2─   4", "     └   3─   4"}},
      {"same number below two nodes, middle key missing",
       {"    1", "    1    2", "    1    2    4", "    1    3    4"},
       {"─   1─   2─   4", "     └   3─   4"}},
      {"last field shorter than five characters", {"    1", "    1   7"}, {"─   1─   7"}},
  };
  for (const SketchCase& sketch : cases) {
    SCOPED_TRACE(sketch.name);
    EXPECT_EQ(Transform(sketch.sorted_keys), Cp437Lines(sketch.lines));
  }
}

// Every field of every key read and placed by the rules, one by one; a level holds no node
// until one is put there.
std::vector<std::string> SketchLiterally(const std::vector<std::string>& sorted_keys) {
  std::array<int, 21> nodes{};
  std::array<bool, 21> occupied{};
  std::vector<std::string> lines;
  std::string line;
  // A cell: its connector, then the node number right-aligned in four positions.
  const auto cell = [](char connector, int value) {
    const std::string digits = std::to_string(value);
    std::string text(1, connector);
    text.append(4 - digits.size(), ' ');
    text.append(digits);
    return text;
  };
  for (const std::string& key : sorted_keys) {
    for (std::size_t c = 1; 5 * (c - 1) < key.size(); ++c) {
      const int n = std::stoi(key.substr(5 * (c - 1), 5));
      if (!occupied[c]) {
        line += cell('\xC4', n);
      } else if (nodes[c] != n) {
        lines.push_back(line);
        line.clear();
        for (std::size_t k = 1; k < c; ++k) line += k == 1 ? "     " : "\xB3    ";
        line += cell('\xC0', n);
        for (std::size_t deeper = c + 1; deeper <= 20; ++deeper) occupied[deeper] = false;
      }
      nodes[c] = n;
      occupied[c] = true;
    }
  }
  lines.push_back(line);
  return lines;
}

// Keys of up to eight levels over a few node numbers, 0 and negative ones included, sorted
// or not, with repeats: shared beginnings of every length.
std::vector<std::string> RandomKeys(std::mt19937& random) {
  std::uniform_int_distribution<int> key_count(0, 12);
  std::uniform_int_distribution<int> depth(1, 8);
  std::uniform_int_distribution<int> node(-3, 4);
  std::bernoulli_distribution sorted(0.7);
  std::vector<std::string> keys;
  for (int count = key_count(random); count > 0; --count) {
    std::string key;
    for (int level = depth(random); level > 0; --level) {
      const std::string digits = std::to_string(node(random));
      key += std::string(5 - digits.size(), ' ') + digits;
    }
    keys.push_back(key);
  }
  if (sorted(random)) std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(TransformSortedKeysTest, GivesWhatPlacingEveryFieldGives) {
  std::mt19937 random(1992);
  for (int round = 0; round < 500; ++round) {
    const std::vector<std::string> keys = RandomKeys(random);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(Transform(keys), SketchLiterally(keys));
  }
}

std::string KeyOfDepth(int depth) {
  std::string key;
  for (int level = 1; level <= depth; ++level) key += "    " + std::to_string(level % 10);
  return key;
}

TEST(TransformSortedKeysTest, TwentyLevelsFitAndTheTwentyFirstFails) {
  EXPECT_EQ(Transform({KeyOfDepth(20)}).front().size(), 100u);
  ExpectFailure(
      [] {
        Transform({"    1", KeyOfDepth(21)});
      },
      ErrorNumber::kIndexOutOfRange, Site::kSortedFieldLevel,
      "net_tree.tm2: a sorted route key has more than 20 levels");
}

TEST(TransformSortedKeysTest, FieldBeyondSixteenBitsIsAnOverflow) {
  ExpectFailure(
      [] {
        Transform({"    1", "    199999"});
      },
      ErrorNumber::kOverflow, Site::kSortedFieldValue, "number out of range: \"99999\"");
}

std::string AsSortOutput(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += key + "\r\n";
  return text;
}

// The tree phase after a sort that gave `sorted_keys`: the sorted route file holds them, and
// the transformation was made of them in advance.
std::vector<std::string> LoadRoutes(MemoryPlatform& memory,
                                    const std::vector<std::string>& sorted_keys) {
  memory.file_system.files["net_tree.tm2"] = AsSortOutput(sorted_keys);
  const TransformationInAdvance transformation(Packed(sorted_keys));
  return UnpackedLines(TransformAndLoadRoutes(memory.files, transformation));
}

TEST(TransformAndLoadRoutesTest, LoadsTheSketchAndDeletesBothTemporaryFiles) {
  struct LoadCase {
    const char* name;
    std::vector<std::string> sorted_keys;
    std::vector<std::string_view> lines;
  };
  const LoadCase cases[] = {
      {"six nodes", kSixNodeKeys, kSixNodeLines},
      {"empty sorted file", {}, {""}},
  };
  for (const LoadCase& load : cases) {
    SCOPED_TRACE(load.name);
    MemoryPlatform memory;
    EXPECT_EQ(LoadRoutes(memory, load.sorted_keys), Cp437Lines(load.lines));
    EXPECT_EQ(memory.file_system.created, std::vector<std::string>{"net_tree.tm3"});
    EXPECT_EQ(memory.file_system.deleted,
              (std::vector<std::string>{"net_tree.tm2", "net_tree.tm3"}));
    EXPECT_TRUE(memory.file_system.files.empty());
  }
}

// The tree line file holds the transformation's lines with CR LF, as it is read back; a file
// that cannot be deleted keeps them.
TEST(TransformAndLoadRoutesTest, TreeLineFileHoldsTheTransformationsLines) {
  MemoryPlatform memory;
  memory.file_system.delete_errors["net_tree.tm3"] = EACCES;
  ExpectFailure([&] { LoadRoutes(memory, kSixNodeKeys); }, ErrorNumber::kPermissionDenied,
                Site::kDeleteTreeLineFile, "net_tree.tm3: permission denied");
  std::string expected;
  for (const std::string& line : Cp437Lines(kSixNodeLines)) expected += line + "\r\n";
  EXPECT_EQ(memory.file_system.files["net_tree.tm3"], expected);
  EXPECT_EQ(memory.file_system.deleted, std::vector<std::string>{"net_tree.tm2"});
}

TEST(TransformAndLoadRoutesTest, MissingSortedFileFailsOnOpening) {
  MemoryPlatform memory;
  const TransformationInAdvance transformation(Packed(kSixNodeKeys));
  ExpectFailure([&] { TransformAndLoadRoutes(memory.files, transformation); },
                ErrorNumber::kFileNotFound, Site::kOpenSortedRoutes, "net_tree.tm2: no such file");
}

// A failure of the transformation made in advance comes where the transformation runs among
// the files: after the sorted route file is opened and read and the tree line file made, and
// after any failure of those.
TEST(TransformAndLoadRoutesTest, FailureMadeInAdvanceComesAfterTheSortedFileIsRead) {
  const std::vector<std::string> too_deep = {"    1", KeyOfDepth(21)};
  const TransformationInAdvance transformation(Packed(too_deep));
  EXPECT_EQ(transformation.lines(), nullptr);
  {
    SCOPED_TRACE("the sorted route file cannot be opened");
    MemoryPlatform memory;
    memory.file_system.files["net_tree.tm2"] = AsSortOutput(too_deep);
    memory.file_system.open_errors["net_tree.tm2"] = EACCES;
    ExpectFailure([&] { TransformAndLoadRoutes(memory.files, transformation); },
                  ErrorNumber::kPermissionDenied, Site::kOpenSortedRoutes,
                  "net_tree.tm2: permission denied");
    EXPECT_TRUE(memory.file_system.created.empty());
  }
  {
    SCOPED_TRACE("the tree line file cannot be made");
    MemoryPlatform memory;
    memory.file_system.files["net_tree.tm2"] = AsSortOutput(too_deep);
    memory.file_system.create_errors["net_tree.tm3"] = ENOSPC;
    ExpectFailure([&] { TransformAndLoadRoutes(memory.files, transformation); },
                  ErrorNumber::kDiskFull, Site::kCreateTreeLineFile,
                  "net_tree.tm3: no space left on device");
  }
  {
    SCOPED_TRACE("the files open and read");
    MemoryPlatform memory;
    memory.file_system.files["net_tree.tm2"] = AsSortOutput(too_deep);
    ExpectFailure([&] { TransformAndLoadRoutes(memory.files, transformation); },
                  ErrorNumber::kIndexOutOfRange, Site::kSortedFieldLevel,
                  "net_tree.tm2: a sorted route key has more than 20 levels");
    EXPECT_EQ(memory.file_system.created, std::vector<std::string>{"net_tree.tm3"});
    EXPECT_TRUE(memory.file_system.deleted.empty());
    EXPECT_EQ(memory.file_system.files["net_tree.tm3"], "");
    EXPECT_TRUE(memory.file_system.Exists("net_tree.tm2"));
  }
}

// The root and `children` nodes below it, numbered from 2: the first on the root's line, each
// later one on a line of its own.
std::vector<std::string> RootWithChildren(int children) {
  std::vector<std::string> keys = {"    1"};
  for (int node = 2; node <= children + 1; ++node) {
    std::string number = std::to_string(node);
    keys.push_back("    1" + std::string(5 - number.size(), ' ') + number);
  }
  return keys;
}

TEST(TransformAndLoadRoutesTest, ThousandTreeLinesLoad) {
  MemoryPlatform memory;
  const std::vector<std::string> tree_lines = LoadRoutes(memory, RootWithChildren(1000));
  ASSERT_EQ(tree_lines.size(), 1000u);
  EXPECT_EQ(tree_lines.front(), Cp437("─   1─   2"));
  EXPECT_EQ(tree_lines[1], Cp437("     └   3"));
  EXPECT_EQ(tree_lines.back(), Cp437("     └1001"));
  EXPECT_TRUE(memory.file_system.files.empty());
}

TEST(TransformAndLoadRoutesTest, MoreThanThousandTreeLinesFailAndKeepTheLineFile) {
  // 1001 nodes below the root give 1001 lines. Only a sort that adds lines could produce this.
  MemoryPlatform memory;
  ExpectFailure([&] { LoadRoutes(memory, RootWithChildren(1001)); }, ErrorNumber::kIndexOutOfRange,
                Site::kTreeLineCount, "net_tree.tm3: more than 1000 tree lines");
  EXPECT_TRUE(memory.file_system.Exists("net_tree.tm3"));
  EXPECT_FALSE(memory.file_system.Exists("net_tree.tm2"));
}

TEST(RouteAnalysisTest, KeysOfAShuffledTableBecomeTheSketchOfTheTree) {
  const NodeTable table = MakeTable({{31, 3, 3},
                                     {4, 1, 2},
                                     {20, 10, 4},
                                     {1, 0, 1},
                                     {3, 1, 2},
                                     {21, 10, 4},
                                     {2, 1, 2},
                                     {30, 3, 3},
                                     {10, 2, 3}});
  TreeFilePlatform memory;
  DefineMemorySort(memory);
  RouteKeySort sort = WriteRouteKeysAndStartSort(memory.platform, memory.tree_file, table);
  const TransformationInAdvance transformation(sort.sorted_keys());
  sort.Finish(memory.files);
  // Once the result is checked, the keys the program expected are the ones the file holds.
  EXPECT_EQ(UnpackedLines(sort.sorted_keys()), kNineNodeKeys);
  EXPECT_EQ(UnpackedLines(TransformAndLoadRoutes(memory.files, transformation)),
            Cp437Lines(kNineNodeLines));
  EXPECT_EQ(memory.file_system.deleted,
            (std::vector<std::string>{"net_tree.tm1", "net_tree.tm2", "net_tree.tm3"}));
}

}  // namespace
}  // namespace net_tree
