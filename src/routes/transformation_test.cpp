/*
 * Checks that sorted route keys, five characters to a level, become the right tree model and raw
 * tree lines, and that those lines come back whole from the tree line file. The TransformKeys
 * tests call TransformSortedKeys on keys alone, and one of them compares it with a plain
 * field-by-field drawing over random keys. The LoadRoutes tests put a sorted route file into an
 * in-memory file system, run TransformAndLoadRoutes and look at the files left, the order of
 * deletions and the failures. The last test goes the whole way from a node table through the sort
 * to the drawn lines.
 */
#include "routes/transformation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nodelist/test_nodes.h"
#include "nodelist/tree_file_platform.h"
#include "platform/testing/expect_failure.h"
#include "platform/testing/memory_platform.h"
#include "platform/testing/test_text.h"
#include "routes/memory_sort.h"
#include "routes/route_keys.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

// The views point into the strings of `lines`, so those must outlive them. A temporary vector will
// do only where the views are used up within the same full expression.
std::vector<std::string_view> Views(const std::vector<std::string>& lines) {
  return {lines.begin(), lines.end()};
}

// Sorted keys in, raw tree lines out, as plain lists of lines.
std::vector<std::string> Transform(const std::vector<std::string>& sorted_keys) {
  // The lines show just connectors and node numbers, so an empty table, which gives no node a
  // modem code, is enough.
  return UnpackedLines(RawTreeLines(TransformSortedKeys(Views(sorted_keys), NodeTable())));
}

// Each key is the route from the root down to one node: "    1    2    4" is node 4 at level 3,
// below 2, below 1. A key comes before the keys that extend it.
const std::vector<std::string> kSixNodeKeys = {
    "    1",      "    1    2", "    1    2    4", "    1    2    4    5", "    1    2    4    6",
    "    1    3",
};

// The cells are five wide, a connector and four places for the number. Nodes 1, 2, 4 and 5 each
// find their level empty and share the first line; 6 finds 5 at level 4 and 3 finds 2 at level 2,
// so each of these starts a line.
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

// Node 21 finds 20 at level 4, 3 finds 2 at level 2, 31 finds 30 at level 3 and 4 finds 3 at level
// 2: four new lines after the first. Nodes 10, 20 and 30 each follow on the line of the node above
// them.
const std::vector<std::string_view> kNineNodeLines = {
    "─   1─   2─  10─  20", "     │    │    └  21", "     └   3─  30",
    "     │    └  31",      "     └   4",
};

struct SketchCase {
  const char* name;
  std::vector<std::string> sorted_keys;
  std::vector<std::string_view> lines;
};

// Without keys there is still one line, an empty one. In the case with the middle key missing, 3
// comes in with the key of the 4 below it: 3 replaces 2 at level 2 and clears level 3, so 4 is
// placed anew instead of being taken for the 4 below 2. The last case ends in a field of four
// characters, which is read as it stands.
TEST(TransformKeys, PlacesEveryNodeOnceInTheCellOfItsLevel) {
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

// A node of the expected tree; `above` is -1 for none.
TreeModelNode Placed(std::int16_t node_number, std::int16_t server, std::int16_t level,
                     std::string_view modem_code, std::size_t line, bool starts_line, int above) {
  // TreeBuilder never sets `line`, so the value expected here tests what the model works out from
  // the nodes that start lines.
  TreeModelNode node{.node_number = node_number,
                     .server = server,
                     .level = level,
                     .modem_code = modem_code,
                     .line = line,
                     .starts_line = starts_line,
                     .above = std::nullopt};
  // Place 0 is a real one, the root's, so only a negative number stands for none.
  if (above >= 0) node.above = static_cast<std::size_t>(above);
  return node;
}

// A table entry gives number, server, level and modem code, in any order of nodes. `above` in an
// expected node is a position in `nodes`, not a node number. An empty tree counts one line.
struct ModelCase {
  const char* name;
  std::vector<TestNode> table;
  std::vector<TreeModelNode> nodes;  // in drawing order
  std::size_t line_count;
};

// The tree of a pruned table's sorted keys: every node once in drawing order, with its server,
// level, modem code, line and the node above it.
TEST(TransformKeys, GivesEveryNodeOfTheTableOnceWithItsPlace) {
  // In the last case node 0 is drawn before -7 because keys sort as text: in "    0" and "   -7"
  // the fourth characters differ, and a blank sorts before a minus sign. Node 9 then has server -7
  // and `above` 3, the position of -7 in the list.
  const ModelCase cases[] = {
      {"empty table", {}, {}, 1},
      {"root alone", {{1, 0, 1, "{H}"}}, {Placed(1, 0, 1, "{H}", 0, false, -1)}, 1},
      {"the six-node tree, table shuffled",
       {{6, 4, 4, "{1}"},
        {3, 1, 2, "{?}"},
        {1, 0, 1, "{H}"},
        {5, 4, 4, "{D}"},
        {2, 1, 2, "{V}"},
        {4, 2, 3, "{C}"}},
       {Placed(1, 0, 1, "{H}", 0, false, -1), Placed(2, 1, 2, "{V}", 0, false, 0),
        Placed(4, 2, 3, "{C}", 0, false, 1), Placed(5, 4, 4, "{D}", 0, false, 2),
        Placed(6, 4, 4, "{1}", 1, true, 2), Placed(3, 1, 2, "{?}", 2, true, 0)},
       3},
      {"node 0 and a negative node, each with a node below it",
       {{1, 0, 1, "{H}"}, {0, 1, 2, "{2}"}, {-7, 1, 2, "{1}"}, {8, 0, 3, "{V}"}, {9, -7, 3, "{C}"}},
       {Placed(1, 0, 1, "{H}", 0, false, -1), Placed(0, 1, 2, "{2}", 0, false, 0),
        Placed(8, 0, 3, "{V}", 0, false, 1), Placed(-7, 1, 2, "{1}", 1, true, 0),
        Placed(9, -7, 3, "{C}", 1, false, 3)},
       2},
  };
  for (const ModelCase& model_case : cases) {
    SCOPED_TRACE(model_case.name);
    const NodeTable table = MakeTable(model_case.table);
    const TreeModel tree = TransformSortedKeys(Views(SortedRouteKeys(table)), table);
    EXPECT_EQ(tree.nodes(), model_case.nodes);
    EXPECT_EQ(tree.line_count(), model_case.line_count);
  }
}

// Keys of numbers that no entry holds place their nodes all the same, without a modem code.
TEST(TransformKeys, NodeThatNoEntryHoldsHasNoModemCode) {
  const NodeTable table = MakeTable({{1, 0, 1, "{H}"}});
  const std::vector<std::string_view> keys = {"    1", "    1   77"};
  const TreeModel tree = TransformSortedKeys(keys, table);
  // IndexOf gives 0 for 77, which ModemCodeOf turns into an empty code; server, level and place
  // come from the key alone.
  EXPECT_EQ(tree.nodes(), (std::vector<TreeModelNode>{Placed(1, 0, 1, "{H}", 0, false, -1),
                                                      Placed(77, 1, 2, "", 0, false, 0)}));
}

// Every field of every key read and placed by the rules, one by one; a level holds no node
// until one is put there.
std::vector<std::string> SketchLiterally(const std::vector<std::string>& sorted_keys) {
  // Slot 0 stays unused so that a level is its own index. Levels 1 to 20 fit, so no key given here
  // may be deeper; RandomKeys stops at 8.
  std::array<int, 21> nodes{};
  std::array<bool, 21> occupied{};
  std::vector<std::string> lines;
  std::string line;
  // A cell: its connector, then the node number right-aligned in four positions.
  const auto cell = [](char connector, int value) {
    // The number may take four characters at most, -999 to 9999, since the unsigned subtraction
    // below would wrap for a longer one.
    const std::string digits = std::to_string(value);
    std::string text(1, connector);
    text.append(4 - digits.size(), ' ');
    text.append(digits);
    return text;
  };
  for (const std::string& key : sorted_keys) {
    // A key of 10 characters gives c = 1 and 2, as 5 * (3 - 1) is no longer less than 10.
    // std::stoi skips the leading blanks of a field.
    for (std::size_t c = 1; 5 * (c - 1) < key.size(); ++c) {
      const int n = std::stoi(key.substr(5 * (c - 1), 5));
      if (!occupied[c]) {
        line += cell('\xC4', n);
      } else if (nodes[c] != n) {
        lines.push_back(line);
        line.clear();
        // Raw lines carry a bar at every level between the root's and the new node's, even where
        // no sibling follows: with c = 4 that is five blanks, two bar cells and the corner. For c
        // = 1, another root, the loop adds nothing and the corner opens the line.
        for (std::size_t k = 1; k < c; ++k) line += k == 1 ? "     " : "\xB3    ";
        line += cell('\xC0', n);
        // What stood deeper belonged to the replaced node. Were it kept, an equal number below the
        // new node would count as already placed and go missing from the drawing.
        for (std::size_t deeper = c + 1; deeper <= 20; ++deeper) occupied[deeper] = false;
      }
      nodes[c] = n;
      occupied[c] = true;
    }
  }
  // The line still open is added even when empty, which gives the single empty line for no keys.
  lines.push_back(line);
  return lines;
}

// Keys of up to eight levels over a few node numbers, 0 and negative ones included, sorted
// or not, with repeats: shared beginnings of every length.
std::vector<std::string> RandomKeys(std::mt19937& random) {
  std::uniform_int_distribution<int> key_count(0, 12);
  std::uniform_int_distribution<int> depth(1, 8);
  // With just eight numbers to draw from, neighbouring keys often begin alike, which is what makes
  // TreeBuilder skip fields.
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

// TreeBuilder skips the fields a key shares with the key before it, while SketchLiterally reads
// them all. Equal lines show that skipping changes nothing, for unsorted keys as well.
TEST(TransformKeys, GivesWhatPlacingEveryFieldGives) {
  // The seed is fixed so that a failing round comes up again. All rounds draw from this one
  // generator, so a round can be repeated only by running those before it.
  std::mt19937 random(1992);
  for (int round = 0; round < 500; ++round) {
    const std::vector<std::string> keys = RandomKeys(random);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(Transform(keys), SketchLiterally(keys));
  }
}

std::string KeyOfDepth(int depth) {
  std::string key;
  // The remainder keeps each number to one digit and so each field to five characters; level 10
  // holds node 0 and level 11 node 1 again.
  for (int level = 1; level <= depth; ++level) key += "    " + std::to_string(level % 10);
  return key;
}

TEST(TransformKeys, TwentyLevelsFitAndTheTwentyFirstFails) {
  // Twenty cells of five characters make one line of 100.
  EXPECT_EQ(Transform({KeyOfDepth(20)}).front().size(), 100u);
  ExpectFailure(
      [] {
        // The second key shares its first field with "    1", so its reading starts at level 2.
        // The level is still counted from the root, and the field at 21 is refused.
        Transform({"    1", KeyOfDepth(21)});
      },
      ErrorNumber::kIndexOutOfRange, Site::kSortedFieldLevel,
      "net_tree.tm2: a sorted route key has more than 20 levels");
}

TEST(TransformKeys, FieldBeyondSixteenBitsIsAnOverflow) {
  ExpectFailure(
      [] {
        // The second field, "99999", fills its five characters exactly, so it is the value, above
        // 32767, that fails and not the width.
        Transform({"    1", "    199999"});
      },
      ErrorNumber::kOverflow, Site::kSortedFieldValue, "number out of range: \"99999\"");
}

std::string AsSortOutput(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += key + "\r\n";
  return text;
}

// The tree phase after a sort whose checked result is `sorted_keys`: the sorted route file
// holds them.
LoadedTree LoadTree(Files& files, MemoryFileSystem& file_system,
                    const std::vector<std::string>& sorted_keys) {
  // TransformAndLoadRoutes takes its keys from the argument and only deletes this file. The keys
  // view `sorted_keys` rather than the FileBytes handed over with them, so letting go of those
  // bytes leaves the views valid.
  file_system.files["net_tree.tm2"] = AsSortOutput(sorted_keys);
  return TransformAndLoadRoutes(files, {FileBytes(), Views(sorted_keys)}, NodeTable());
}

// Shares its name with a function of the header, but runs TransformAndLoadRoutes by way of
// LoadTree and gives only the lines.
std::vector<std::string> LoadRoutes(MemoryPlatform& memory,
                                    const std::vector<std::string>& sorted_keys) {
  return UnpackedLines(LoadTree(memory.files, memory.file_system, sorted_keys).lines);
}

TEST(LoadRoutes, LoadsTheSketchAndDeletesBothTemporaryFiles) {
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
    // The sorted route file goes once the tree lines are written and closed, the tree line file
    // only after it has been read back and matched. For the empty sorted file it holds a bare CR
    // LF, the end of its one empty line.
    EXPECT_EQ(memory.file_system.deleted,
              (std::vector<std::string>{"net_tree.tm2", "net_tree.tm3"}));
    EXPECT_TRUE(memory.file_system.files.empty());
  }
}

// The tree line file holds the transformation's lines with CR LF, as it is read back; a file
// that cannot be deleted keeps them.
TEST(LoadRoutes, TreeLineFileHoldsTheTransformationsLines) {
  MemoryPlatform memory;
  // Deleting is the last step, after the comparison, so failing it leaves the complete file to
  // look at.
  memory.file_system.delete_errors["net_tree.tm3"] = EACCES;
  ExpectFailure([&] { LoadRoutes(memory, kSixNodeKeys); }, ErrorNumber::kPermissionDenied,
                Site::kDeleteTreeLineFile, "net_tree.tm3: permission denied");
  std::string expected;
  for (const std::string& line : Cp437Lines(kSixNodeLines)) expected += line + "\r\n";
  EXPECT_EQ(memory.file_system.files["net_tree.tm3"], expected);
  EXPECT_EQ(memory.file_system.deleted, std::vector<std::string>{"net_tree.tm2"});
}

// A failure of the transformation comes after the tree line file is made, and after any failure
// of making it; the sorted route file then stays.
TEST(LoadRoutes, TransformFailsOnlyAfterTheTreeLineFileIsMade) {
  const std::vector<std::string> too_deep = {"    1", KeyOfDepth(21)};
  {
    // CreateFresh runs before the keys are transformed, so the full disk is reported and the key
    // that is too deep is never reached.
    SCOPED_TRACE("the tree line file cannot be made");
    MemoryPlatform memory;
    memory.file_system.create_errors["net_tree.tm3"] = ENOSPC;
    ExpectFailure([&] { LoadRoutes(memory, too_deep); }, ErrorNumber::kDiskFull,
                  Site::kCreateTreeLineFile, "net_tree.tm3: no space left on device");
  }
  SCOPED_TRACE("the tree line file made");
  MemoryPlatform memory;
  ExpectFailure([&] { LoadRoutes(memory, too_deep); }, ErrorNumber::kIndexOutOfRange,
                Site::kSortedFieldLevel,
                "net_tree.tm2: a sorted route key has more than 20 levels");
  // The failure comes before any line is written and before the first deletion, which leaves an
  // empty tree line file beside the untouched sorted one.
  EXPECT_EQ(memory.file_system.created, std::vector<std::string>{"net_tree.tm3"});
  EXPECT_TRUE(memory.file_system.deleted.empty());
  EXPECT_EQ(memory.file_system.files["net_tree.tm3"], "");
  EXPECT_TRUE(memory.file_system.Exists("net_tree.tm2"));
}

// A tree line file that holds other bytes by the time it is read back.
class TreeLineFileChangingFileSystem : public MemoryFileSystem {
 public:
  explicit TreeLineFileChangingFileSystem(std::string read_back)
      : read_back_(std::move(read_back)) {}
  int OpenOwnForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) override {
    // The bytes are exchanged on opening for reading, when writing is over, so the writing itself
    // runs undisturbed.
    if (name == "net_tree.tm3") files["net_tree.tm3"] = read_back_;
    return MemoryFileSystem::OpenOwnForReading(name, reader);
  }

 private:
  std::string read_back_;
};

TEST(LoadRoutes, TreeLineFileMustHoldTheLinesWrittenToIt) {
  std::string written;
  for (const std::string& line : Cp437Lines(kSixNodeLines)) written += line + "\r\n";
  std::string without_crs = written;
  std::erase(without_crs, '\r');
  // In turn: an empty line too many, a stray byte at the end, a longer last line, the last line
  // end missing, the first line missing, bare LF line ends, and nothing at all. The six-node lines
  // take 50 characters and three line ends, 56 bytes; reading stops at 57, enough to notice the
  // stray byte.
  const std::string changed[] = {written + "\r\n",
                                 written + "9",
                                 written.substr(0, written.size() - 2) + "9\r\n",
                                 written.substr(0, written.size() - 2),
                                 written.substr(written.find('\n') + 1),
                                 without_crs,
                                 ""};
  for (const std::string& read_back : changed) {
    SCOPED_TRACE(read_back);
    TreeLineFileChangingFileSystem file_system(read_back);
    Files files(file_system);
    ExpectFailure([&] { LoadTree(files, file_system, kSixNodeKeys); }, ErrorNumber::kDeviceIoError,
                  Site::kReadTreeLineFile, "net_tree.tm3: not the lines written to it");
    // The mismatch is thrown before the deletion, so the file stays.
    EXPECT_TRUE(file_system.Exists("net_tree.tm3"));
  }
  // The same exchange with unchanged bytes loads, so the failures above come from the differing
  // bytes and not from the exchange.
  TreeLineFileChangingFileSystem file_system(written);
  Files files(file_system);
  EXPECT_EQ(UnpackedLines(LoadTree(files, file_system, kSixNodeKeys).lines),
            Cp437Lines(kSixNodeLines));
}

// The root and `children` nodes below it, numbered from 2: the first on the root's line, each
// later one on a line of its own.
std::vector<std::string> RootWithChildren(int children) {
  std::vector<std::string> keys = {"    1"};
  for (int node = 2; node <= children + 1; ++node) {
    std::string number = std::to_string(node);
    // Numbers padded on the left with blanks sort as text in the order they count, so the keys
    // come out sorted as they are built.
    keys.push_back("    1" + std::string(5 - number.size(), ' ') + number);
  }
  return keys;
}

TEST(LoadRoutes, ThousandTreeLinesLoad) {
  MemoryPlatform memory;
  const std::vector<std::string> tree_lines = LoadRoutes(memory, RootWithChildren(1000));
  // The first child shares the root's line, so 1000 children make 1000 lines and the last one,
  // 1001, fills all four places of its cell.
  ASSERT_EQ(tree_lines.size(), 1000u);
  EXPECT_EQ(tree_lines.front(), Cp437("─   1─   2"));
  EXPECT_EQ(tree_lines[1], Cp437("     └   3"));
  EXPECT_EQ(tree_lines.back(), Cp437("     └1001"));
  EXPECT_TRUE(memory.file_system.files.empty());
}

TEST(RouteAnalysis, KeysOfAShuffledTableBecomeTheTreesSketch) {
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
  // The table that gave the keys is passed again, since the modem codes are looked up in it.
  const LoadedTree loaded = TransformAndLoadRoutes(memory.files, sort.Finish(memory.files), table);
  EXPECT_EQ(UnpackedLines(loaded.lines), Cp437Lines(kNineNodeLines));
  // The tree handed back, drawn again, must give the very lines that went through the file.
  EXPECT_EQ(UnpackedLines(RawTreeLines(loaded.tree)), UnpackedLines(loaded.lines));
  // TransformAndLoadRoutes deletes only the last two; "net_tree.tm1" is already gone when the sort
  // has finished.
  EXPECT_EQ(memory.file_system.deleted,
            (std::vector<std::string>{"net_tree.tm1", "net_tree.tm2", "net_tree.tm3"}));
}

}  // namespace
}  // namespace net_tree
