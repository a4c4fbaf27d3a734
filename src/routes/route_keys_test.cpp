#include "routes/route_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/test_nodes.h"
#include "nodelist/tree_file_platform.h"
#include "platform/testing/expect_failure.h"
#include "routes/memory_sort.h"
#include "routes/route_files.h"

namespace net_tree {
namespace {

// Node k served by node k - 1 at level k, for k from 1 to `length`.
std::vector<TestNode> Chain(std::int16_t length) {
  std::vector<TestNode> chain;
  for (std::int16_t node = 1; node <= length; ++node) {
    chain.push_back({node, static_cast<std::int16_t>(node - 1), node});
  }
  return chain;
}

struct KeyCase {
  const char* name;
  std::vector<TestNode> table;
  std::int16_t node_number;  // whose key
  std::string key;
};

TEST(RouteKeyTest, ListsTheRouteRootFirstInFiveCharacterFields) {
  const KeyCase cases[] = {
      {"root alone", {{1, 0, 1}}, 1, "    1"},
      {"three levels", {{1, 0, 1}, {23, 1, 2}, {456, 23, 3}}, 456, "    1   23  456"},
      {"servers listed after their nodes",
       {{456, 23, 3}, {23, 1, 2}, {1, 0, 1}},
       456,
       "    1   23  456"},
      {"middle of a route", {{1, 0, 1}, {23, 1, 2}, {456, 23, 3}}, 23, "    1   23"},
      {"negative node number", {{1, 0, 1}, {-12, 1, 2}}, -12, "    1  -12"},
      {"node 0 and four digits",
       {{1, 0, 1}, {0, 1, 2}, {9999, 0, 3}, {-999, 9999, 4}},
       -999,
       "    1    0 9999 -999"},
      {"level 20", Chain(20), 20,
       "    1    2    3    4    5    6    7    8    9   10"
       "   11   12   13   14   15   16   17   18   19   20"},
  };
  for (const KeyCase& key_case : cases) {
    SCOPED_TRACE(key_case.name);
    const NodeTable table = MakeTable(key_case.table);
    EXPECT_EQ(RouteKey(table, table.IndexOf(key_case.node_number)), key_case.key);
  }
}

TEST(RouteKeyTest, LevelAboveTwentyIsAnIndexFailure) {
  const NodeTable table = MakeTable(Chain(21));
  ExpectFailure([&] { RouteKey(table, 21); }, ErrorNumber::kIndexOutOfRange, Site::kRouteTooDeep,
                "node 21 is more than 20 levels deep");
}

// Plain byte order: a key before the longer keys it begins, a blank before "-" before digits.
TEST(SortedKeys, KeysOfEveryEntryInTheSortCommandsOrder) {
  const NodeTable table =
      MakeTable({{456, 23, 3}, {1, 0, 1}, {23, 1, 2}, {7, 1, 2}, {-5, 1, 2}, {15, 1, 2}});
  EXPECT_EQ(SortedRouteKeys(table),
            (std::vector<std::string>{"    1", "    1    7", "    1   -5", "    1   15",
                                      "    1   23", "    1   23  456"}));
  EXPECT_EQ(SortedRouteKeys(NodeTable()).size(), 0u);
}

// Random pruned tables of every shape, numbers from -999 to 9999 and entries without a route
// among them: the keys come as std::sort puts them.
TEST(SortedKeys, SameOrderAsSortingTheKeys) {
  std::mt19937 random(1992);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::uniform_int_distribution<int> count(1, 60);
    std::uniform_int_distribution<int> number(-999, 9999);
    std::vector<TestNode> entries = {{1, 0, 1}};
    std::set<int> used = {1};
    for (int left = count(random); left > 0; --left) {
      const int node = number(random);
      if (!used.insert(node).second) continue;
      const TestNode server =
          entries[std::uniform_int_distribution<std::size_t>(0, entries.size() - 1)(random)];
      const bool routed = server.level >= 1 && server.level < 20 && random() % 8 != 0;
      entries.push_back({static_cast<std::int16_t>(node), server.node_number,
                         static_cast<std::int16_t>(routed ? server.level + 1 : 0)});
    }
    std::shuffle(entries.begin(), entries.end(), random);
    const NodeTable table = MakeTable(entries);
    std::vector<std::string> keys;
    for (std::int16_t index = 1; index <= table.count(); ++index) {
      keys.push_back(RouteKey(table, index));
    }
    std::sort(keys.begin(), keys.end());
    ASSERT_EQ(SortedRouteKeys(table), keys);
  }
}

TEST(SortedKeys, LevelAboveTwentyFailsAsForOneKey) {
  const NodeTable table = MakeTable(Chain(21));
  ExpectFailure([&] { SortedRouteKeys(table); }, ErrorNumber::kIndexOutOfRange, Site::kRouteTooDeep,
                "node 21 is more than 20 levels deep");
}

// The tree file open, as the run sequence leaves it, and the sort command sorting in memory.
struct KeyPlatform : TreeFilePlatform {
  KeyPlatform() { DefineMemorySort(*this); }

  // The route key phase as the run sequence goes through it: the checked sorted keys. With
  // `expected_first` the expected keys are asked for while the sort runs, as the run asks for
  // them; whether the result was found to be them goes to `found_expected`.
  std::vector<std::string> WriteAndSortRouteKeys(const NodeTable& table,
                                                 bool expected_first = false) {
    RouteKeySort sort = WriteRouteKeysAndStartSort(platform, tree_file, table);
    if (expected_first) sort.ExpectedKeys();
    const SortedRouteFile sorted = sort.Finish(files);
    found_expected = sorted.expected;
    return {sorted.keys.begin(), sorted.keys.end()};
  }

  bool found_expected = false;
};

// The sort's result is checked alike whether or not the expected keys were asked for: as it
// stands, or against them as it is read.
constexpr bool kExpectedFirstOrNot[] = {false, true};

TEST(RouteKeySort, SortsTheKeysAndDeletesTheUnsortedFile) {
  for (const bool expected_first : kExpectedFirstOrNot) {
    SCOPED_TRACE(expected_first ? "expected keys asked for" : "as it stands");
    KeyPlatform memory;
    const NodeTable table = MakeTable(
        {{1, 0, 1}, {23, 1, 2}, {456, 23, 3}, {5, 1, 2}, {-12, 1, 2}, {15, 1, 2}, {123, 1, 2}});
    const std::vector<std::string> sorted_keys =
        memory.WriteAndSortRouteKeys(table, expected_first);
    EXPECT_EQ(memory.found_expected, expected_first);

    const MemoryFileSystem& file_system = memory.file_system;
    EXPECT_EQ(memory.commands.commands_ran, std::vector<std::string>{std::string(kSortCommand)});
    EXPECT_FALSE(file_system.Exists("net_tree.tm1"));
    EXPECT_EQ(file_system.deleted, std::vector<std::string>{"net_tree.tm1"});
    // The keys were written with CR LF; the sort splits at LF and keeps the CR in the line,
    // which also puts a key before the longer keys it begins. A minus sign sorts after the
    // blank in front of a two-digit number and before the digit of a three-digit one.
    const std::vector<std::string> sorted = {
        "    1",           "    1    5", "    1   15", "    1   23",
        "    1   23  456", "    1  -12", "    1  123",
    };
    std::string sorted_file;
    for (const std::string& key : sorted) sorted_file += key + "\r\n";
    EXPECT_EQ(file_system.files.at("net_tree.tm2"), sorted_file);
    EXPECT_EQ(sorted_keys, sorted);
    EXPECT_EQ(memory.console.text, "\n");
    EXPECT_EQ(memory.ClosedTreeFile(), "\r\n");
  }
}

TEST(RouteKeySort, EmptyTableGivesEmptyKeyFiles) {
  KeyPlatform memory;
  const NodeTable table;
  memory.WriteAndSortRouteKeys(table);
  const MemoryFileSystem& file_system = memory.file_system;
  // The sorted route file is made by the sort's redirection.
  EXPECT_EQ(file_system.created,
            (std::vector<std::string>{"net_tree.txt", "net_tree.tm1", "net_tree.tm2"}));
  EXPECT_EQ(file_system.deleted, std::vector<std::string>{"net_tree.tm1"});
  EXPECT_EQ(file_system.files.at("net_tree.tm2"), "");
  EXPECT_EQ(memory.commands.commands_ran.size(), 1u);
}

TEST(RouteKeySort, TheCommandDoesItsWorkOnlyWhenWaitedFor) {
  KeyPlatform memory;
  const NodeTable table = MakeTable({{1, 0, 1}, {23, 1, 2}});
  RouteKeySort sort = WriteRouteKeysAndStartSort(memory.platform, memory.tree_file, table);
  EXPECT_EQ(memory.commands.commands_ran.size(), 1u);
  // The sort's output file is its shell's to make, once the command runs.
  EXPECT_FALSE(memory.file_system.Exists("net_tree.tm2"));
  sort.Finish(memory.files);
  EXPECT_EQ(memory.file_system.files.at("net_tree.tm2"), "    1\r\n    1   23\r\n");
}

TEST(RouteKeySort, TooDeepRouteStopsWithEarlierKeysKept) {
  KeyPlatform memory;
  std::vector<TestNode> entries = Chain(21);
  entries.push_back({99, 1, 2});  // after the failing entry: never keyed
  const NodeTable table = MakeTable(entries);
  ExpectFailure([&] { memory.WriteAndSortRouteKeys(table); }, ErrorNumber::kIndexOutOfRange,
                Site::kRouteTooDeep, "node 21 is more than 20 levels deep");
  memory.files.CloseAllAfterFailure();  // as the error trap does
  std::string earlier_keys;
  for (std::int16_t level = 1; level <= 20; ++level) {
    earlier_keys += RouteKey(table, level) + "\r\n";
  }
  EXPECT_EQ(memory.file_system.files.at("net_tree.tm1"), earlier_keys);
  EXPECT_TRUE(memory.commands.commands_ran.empty());
  EXPECT_TRUE(memory.file_system.deleted.empty());
}

// The sort may write its input's size and a margin, 4 KiB or an eighth, whichever is larger.
TEST(SortFileSizeLimitTest, InputSizeAndAMargin) {
  EXPECT_EQ(SortFileSizeLimit(0), 4096u);
  EXPECT_EQ(SortFileSizeLimit(7), 7u + 4096u);
  EXPECT_EQ(SortFileSizeLimit(32768), 32768u + 4096u);
  EXPECT_EQ(SortFileSizeLimit(80000), 80000u + 10000u);
}

// What has the sort's output name in the run directory goes before the sort starts, as the
// run may leave its own file there; a name that cannot go stops the run before the sort.
TEST(RouteKeySort, TheSortsOutputNameIsClearedBeforeItStarts) {
  const NodeTable table = MakeTable({{1, 0, 1}, {23, 1, 2}});
  {
    KeyPlatform memory;
    memory.file_system.links["net_tree.tm2"] = "elsewhere";
    memory.commands.Define(kSortCommand, [&] {
      EXPECT_FALSE(memory.file_system.Exists("net_tree.tm2"));
      return SortRouteKeysInMemory(memory.file_system);
    });
    memory.WriteAndSortRouteKeys(table);
    EXPECT_EQ(memory.commands.file_size_limits, std::vector<std::uint64_t>{SortFileSizeLimit(19)});
  }
  KeyPlatform memory;
  memory.file_system.create_errors["net_tree.tm2"] = EISDIR;
  ExpectFailure([&] { memory.WriteAndSortRouteKeys(table); }, ErrorNumber::kPermissionDenied,
                Site::kClearSortedRoutesName, "net_tree.tm2: is a directory");
  EXPECT_TRUE(memory.commands.commands_ran.empty());
}

TEST(RouteKeySort, FailingSortLeavesTheKeyFile) {
  KeyPlatform memory;
  memory.commands.Define(kSortCommand, [] { return 2; });
  memory.commands.error_lines[std::string(kSortCommand)] = "sort: cannot read: net_tree.tm1";
  const NodeTable table = MakeTable({{1, 0, 1}, {23, 1, 2}});
  ExpectFailure([&] { memory.WriteAndSortRouteKeys(table); }, ErrorNumber::kCommandFailed,
                Site::kRunSort,
                "sort < net_tree.tm1 > net_tree.tm2: exited with status 2: "
                "sort: cannot read: net_tree.tm1");
  EXPECT_EQ(memory.commands.commands_ran.size(), 1u);
  EXPECT_EQ(memory.file_system.files.at("net_tree.tm1"), "    1\r\n    1   23\r\n");
  EXPECT_TRUE(memory.file_system.deleted.empty());
}

// The route keys of a table whose correct sort gives these four lines (the tree's root, two
// nodes below it and one below the first of them):
//     1 / 1 2 / 1 2 4 / 1 3
constexpr std::string_view kSortedFour = "    1\r\n    1    2\r\n    1    2    4\r\n    1    3\r\n";

struct ResultCase {
  const char* name;
  std::string result;  // what the sort command leaves in net_tree.tm2
};

TEST(RouteKeySort, ResultOtherThanSortedKeysIsACommandFailure) {
  const std::string sorted(kSortedFour);
  const ResultCase cases[] = {
      {"an extra line", sorted + "    1    5\r\n"},
      {"a line lost", "    1\r\n    1    2\r\n    1    3\r\n"},
      {"reversed", "    1    3\r\n    1    2    4\r\n    1    2\r\n    1\r\n"},
      {"in table order", "    1\r\n    1    2\r\n    1    3\r\n    1    2    4\r\n"},
      {"empty", ""},
      {"one byte more", sorted + "\n"},
      {"one byte less", sorted.substr(0, sorted.size() - 1)},
      {"LF line ends", "    1\n    1    2\n    1    2    4\n    1    3\n"},
      {"one byte changed", "    1\r\n    1    2\r\n    1    2    5\r\n    1    3\r\n"},
      {"a key twice in place of another", "    1\r\n    1    2\r\n    1    2\r\n    1    3\r\n"},
      {"a node on another route", "    1\r\n    1    2\r\n    1    3\r\n    1    3    4\r\n"},
      {"a number written otherwise", "    1\r\n    1    2\r\n    1    2  004\r\n    1    3\r\n"},
      {"a field that is no number", "    1\r\n    1    2\r\n    1    2    -\r\n    1    3\r\n"},
      {"far longer", sorted + std::string(1 << 20, 'y')},
  };
  for (const ResultCase& c : cases) {
    for (const bool expected_first : kExpectedFirstOrNot) {
      SCOPED_TRACE(std::string(c.name) + (expected_first ? ", expected keys asked for" : ""));
      KeyPlatform memory;
      memory.commands.Define(kSortCommand, [&] {
        memory.file_system.files["net_tree.tm2"] = c.result;
        return 0;
      });
      const NodeTable table = MakeTable({{1, 0, 1}, {2, 1, 2}, {3, 1, 2}, {4, 2, 3}});
      ExpectFailure(
          [&] { memory.WriteAndSortRouteKeys(table, expected_first); }, ErrorNumber::kCommandFailed,
          Site::kSortResultOrder,
          "sort < net_tree.tm1 > net_tree.tm2: its output is not its input in byte order");
      memory.files.CloseAllAfterFailure();
      EXPECT_EQ(memory.file_system.files.at("net_tree.tm1"),
                "    1\r\n    1    2\r\n    1    3\r\n    1    2    4\r\n");
      EXPECT_EQ(memory.file_system.files.at("net_tree.tm2"), c.result);
      EXPECT_TRUE(memory.file_system.deleted.empty());
    }
  }
}

TEST(RouteKeySort, TheSortsOwnWordsFollowTheReason) {
  KeyPlatform memory;
  memory.commands.Define(kSortCommand, [&] {
    memory.file_system.files["net_tree.tm2"] = "    1\r\n";
    return 0;
  });
  memory.commands.error_lines[std::string(kSortCommand)] = "sort: write failed: No space";
  const NodeTable table = MakeTable({{1, 0, 1}, {2, 1, 2}});
  ExpectFailure([&] { memory.WriteAndSortRouteKeys(table); }, ErrorNumber::kCommandFailed,
                Site::kSortResultOrder,
                "sort < net_tree.tm1 > net_tree.tm2: its output is not its input in byte order: "
                "sort: write failed: No space");
}

TEST(RouteKeySort, ACorrectResultPassesWhateverTheSortSaid) {
  for (const bool expected_first : kExpectedFirstOrNot) {
    KeyPlatform memory;
    memory.commands.Define(kSortCommand, [&] {
      memory.file_system.files["net_tree.tm2"] = std::string(kSortedFour);
      return 0;
    });
    memory.commands.error_lines[std::string(kSortCommand)] = "sort: a warning of its own";
    const NodeTable table = MakeTable({{1, 0, 1}, {2, 1, 2}, {3, 1, 2}, {4, 2, 3}});
    memory.WriteAndSortRouteKeys(table, expected_first);
    EXPECT_EQ(memory.found_expected, expected_first);
    EXPECT_EQ(memory.file_system.deleted, std::vector<std::string>{"net_tree.tm1"});
    EXPECT_EQ(memory.console.text, "\n");
  }
}

TEST(RouteKeySort, AResultThatCannotBeReadFailsAsItsFile) {
  for (const bool expected_first : kExpectedFirstOrNot) {
    KeyPlatform memory;
    memory.commands.Define(kSortCommand, [&] {
      memory.file_system.files.erase("net_tree.tm2");
      return 0;
    });
    const NodeTable table = MakeTable({{1, 0, 1}});
    ExpectFailure([&] { memory.WriteAndSortRouteKeys(table, expected_first); },
                  ErrorNumber::kFileNotFound, Site::kOpenSortResult, "net_tree.tm2: no such file");
    EXPECT_TRUE(memory.file_system.Exists("net_tree.tm1"));
  }
}

// The in-memory sort, written apart from the check, agrees with it on keys with every kind of
// field: node 0, negative and four-digit numbers, keys that begin longer ones.
TEST(RouteKeySort, TheExpectedOrderIsTheSortCommandsOrder) {
  const std::vector<TestNode> entries = {{1, 0, 1},    {0, 1, 2},  {9999, 1, 2}, {-999, 1, 2},
                                         {-1, 1, 2},   {10, 1, 2}, {7, 0, 3},    {-5, 0, 3},
                                         {2, 9999, 3}, {20, 2, 4}, {3, 10, 3},   {4, 1, 2}};
  for (const bool expected_first : kExpectedFirstOrNot) {
    KeyPlatform memory;
    const NodeTable table = MakeTable(entries);
    EXPECT_NO_THROW(memory.WriteAndSortRouteKeys(table, expected_first));
    EXPECT_EQ(memory.found_expected, expected_first);
    EXPECT_EQ(memory.file_system.deleted, std::vector<std::string>{"net_tree.tm1"});
  }
}

}  // namespace
}  // namespace net_tree
