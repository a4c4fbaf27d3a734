#include "routes/route_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nodelist/test_nodes.h"
#include "nodelist/tree_file_platform.h"
#include "platform/expect_failure.h"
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

TEST(RouteKeysTest, KeysOfEveryEntryInTableOrder) {
  const NodeTable table = MakeTable({{456, 23, 3}, {1, 0, 1}, {23, 1, 2}, {7, 1, 2}});
  EXPECT_EQ(RouteKeys(table),
            (std::vector<std::string>{"    1   23  456", "    1", "    1   23", "    1    7"}));
  EXPECT_TRUE(RouteKeys(NodeTable()).empty());
}

TEST(RouteKeysTest, LevelAboveTwentyFailsAsForOneKey) {
  try {
    RouteKeys(MakeTable(Chain(21)));
    FAIL() << "a level 21 key was made";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), ErrorNumber::kIndexOutOfRange);
    EXPECT_EQ(failure.site(), Site::kRouteTooDeep);
    EXPECT_EQ(failure.reason(), "node 21 is more than 20 levels deep");
  }
}

// The tree file open, as the run sequence leaves it, and the sort command sorting in memory.
struct KeyPlatform : TreeFilePlatform {
  KeyPlatform() { DefineMemorySort(*this); }
};

TEST(WriteAndSortRouteKeysTest, SortsTheKeysAndDeletesTheUnsortedFile) {
  KeyPlatform memory;
  const NodeTable table = MakeTable(
      {{1, 0, 1}, {23, 1, 2}, {456, 23, 3}, {5, 1, 2}, {-12, 1, 2}, {15, 1, 2}, {123, 1, 2}});
  WriteAndSortRouteKeys(memory.platform, memory.tree_file, table);

  const MemoryFileSystem& file_system = memory.file_system;
  EXPECT_EQ(memory.commands.commands_ran, std::vector<std::string>{std::string(kSortCommand)});
  EXPECT_FALSE(file_system.Exists("net_tree.tm1"));
  EXPECT_EQ(file_system.deleted, std::vector<std::string>{"net_tree.tm1"});
  // The keys were written with CR LF; the sort splits at LF and keeps the CR in the line,
  // which also puts a key before the longer keys it begins. A minus sign sorts after the
  // blank in front of a two-digit number and before the digit of a three-digit one.
  EXPECT_EQ(file_system.files.at("net_tree.tm2"),
            "    1\r\n"
            "    1    5\r\n"
            "    1   15\r\n"
            "    1   23\r\n"
            "    1   23  456\r\n"
            "    1  -12\r\n"
            "    1  123\r\n");
  EXPECT_EQ(memory.console.text, "\n");
  EXPECT_EQ(memory.ClosedTreeFile(), "\r\n");
}

TEST(WriteAndSortRouteKeysTest, EmptyTableGivesEmptyKeyFiles) {
  KeyPlatform memory;
  const NodeTable table;
  WriteAndSortRouteKeys(memory.platform, memory.tree_file, table);
  const MemoryFileSystem& file_system = memory.file_system;
  // The sorted route file is made by the program before the sort's redirection opens it.
  EXPECT_EQ(file_system.created, (std::vector<std::string>{"net_tree.txt", "net_tree.tm1",
                                                           "net_tree.tm2", "net_tree.tm2"}));
  EXPECT_EQ(file_system.deleted, std::vector<std::string>{"net_tree.tm1"});
  EXPECT_EQ(file_system.files.at("net_tree.tm2"), "");
  EXPECT_EQ(memory.commands.commands_ran.size(), 1u);
}

TEST(WriteAndSortRouteKeysTest, TooDeepRouteStopsWithEarlierKeysKept) {
  KeyPlatform memory;
  std::vector<TestNode> entries = Chain(21);
  entries.push_back({99, 1, 2});  // after the failing entry: never keyed
  const NodeTable table = MakeTable(entries);
  ExpectFailure([&] { WriteAndSortRouteKeys(memory.platform, memory.tree_file, table); },
                ErrorNumber::kIndexOutOfRange, Site::kRouteTooDeep,
                "node 21 is more than 20 levels deep");
  memory.files.CloseAllAfterFailure();  // as the error trap does
  std::string earlier_keys;
  for (std::int16_t level = 1; level <= 20; ++level) {
    earlier_keys += RouteKey(table, level) + "\r\n";
  }
  EXPECT_EQ(memory.file_system.files.at("net_tree.tm1"), earlier_keys);
  EXPECT_TRUE(memory.commands.commands_ran.empty());
  EXPECT_TRUE(memory.file_system.deleted.empty());
}

TEST(WriteAndSortRouteKeysTest, FailingSortLeavesTheKeyFile) {
  KeyPlatform memory;
  memory.commands.Define(kSortCommand, [] { return 1; });
  const NodeTable table = MakeTable({{1, 0, 1}, {23, 1, 2}});
  ExpectFailure([&] { WriteAndSortRouteKeys(memory.platform, memory.tree_file, table); },
                ErrorNumber::kCommandFailed, Site::kRunSort,
                std::string(kSortCommand) + ": exited with status 1");
  EXPECT_EQ(memory.commands.commands_ran.size(), 1u);
  EXPECT_EQ(memory.file_system.files.at("net_tree.tm1"), "    1\r\n    1   23\r\n");
  EXPECT_TRUE(memory.file_system.deleted.empty());
}

}  // namespace
}  // namespace net_tree
