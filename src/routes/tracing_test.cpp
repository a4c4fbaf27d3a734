#include "routes/tracing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "nodelist/test_nodes.h"
#include "nodelist/tree_file_platform.h"
#include "platform/testing/test_text.h"

namespace net_tree {
namespace {

// Table indexes start at 1, so element 0 of the result belongs to entry 1. TraceRoutes assigns no
// level to a broken entry, and the tests expect 0 there.
std::vector<std::int16_t> LevelsOf(const NodeTable& table) {
  std::vector<std::int16_t> levels;
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    levels.push_back(table.at(index).level);
  }
  return levels;
}

std::vector<std::int16_t> NodeNumbersOf(const NodeTable& table) {
  std::vector<std::int16_t> numbers;
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    numbers.push_back(table.at(index).node_number);
  }
  return numbers;
}

struct TracingCase {
  const char* name;
  std::vector<TestNode> links;
  std::vector<std::int16_t> levels;  // per entry in table order, 0 for a broken one
  std::vector<std::string> reports;  // in table order
};

TEST(Tracing, LevelsAndReportsInTableOrder) {
  // In the tail-first loop case, the walk from 9 passes 8, 6 and 7 and comes back to 6. Nodes 6
  // and 7 lie on the loop and each report themselves, while 8 and 9 report 6, where they enter it.
  // Node 4 then takes over the outcome of 9 without another walk around the loop.
  const TracingCase cases[] = {
      {"five entries, one unknown server",
       {{1, 0}, {20, 1}, {30, 20}, {40, 99}, {50, 40}},
       {1, 2, 3, 0, 0},
       {"<Error> Node   40: Invalid connect between node   40 and unknown node   99",
        "<Error> Node   50: Invalid connect between node   40 and unknown node   99"}},
      {"empty table", {}, {}, {}},
      {"node 1 alone", {{1, 0}}, {1}, {}},
      {"servers listed after the nodes they serve",
       {{3, 2}, {2, 1}, {4, 3}, {1, 0}},
       {3, 2, 4, 1},
       {}},
      {"no node 1",
       {{2, 3}, {3, 4}, {7, 2}},
       {0, 0, 0},
       {"<Error> Node    2: Invalid connect between node    3 and unknown node    4",
        "<Error> Node    3: Invalid connect between node    3 and unknown node    4",
        "<Error> Node    7: Invalid connect between node    3 and unknown node    4"}},
      {"node naming itself",
       {{1, 0}, {5, 5}, {6, 1}},
       {1, 0, 2},
       {"<Error> Node    5: Circular connect through node    5"}},
      {"two nodes naming each other",
       {{1, 0}, {5, 6}, {6, 5}},
       {1, 0, 0},
       {"<Error> Node    5: Circular connect through node    5",
        "<Error> Node    6: Circular connect through node    6"}},
      {"chains into a loop, loop first",
       {{1, 0}, {5, 6}, {6, 7}, {7, 5}, {8, 6}, {9, 8}},
       {1, 0, 0, 0, 0, 0},
       {"<Error> Node    5: Circular connect through node    5",
        "<Error> Node    6: Circular connect through node    6",
        "<Error> Node    7: Circular connect through node    7",
        "<Error> Node    8: Circular connect through node    6",
        "<Error> Node    9: Circular connect through node    6"}},
      {"chains into a loop, tail first",
       {{9, 8}, {8, 6}, {1, 0}, {6, 7}, {7, 6}, {4, 9}},
       {0, 0, 1, 0, 0, 0},
       {"<Error> Node    9: Circular connect through node    6",
        "<Error> Node    8: Circular connect through node    6",
        "<Error> Node    6: Circular connect through node    6",
        "<Error> Node    7: Circular connect through node    7",
        "<Error> Node    4: Circular connect through node    6"}},
      {"chain through a broken entry",
       {{60, 50}, {1, 0}, {40, 99}, {50, 40}, {70, 60}},
       {0, 1, 0, 0, 0},
       {"<Error> Node   60: Invalid connect between node   40 and unknown node   99",
        "<Error> Node   40: Invalid connect between node   40 and unknown node   99",
        "<Error> Node   50: Invalid connect between node   40 and unknown node   99",
        "<Error> Node   70: Invalid connect between node   40 and unknown node   99"}},
      {"node 0 and negative numbers",
       {{1, 0}, {0, 1}, {-12, 0}, {-5, -7}},
       {1, 2, 1, 0},
       {"<Error> Node   -5: Invalid connect between node   -5 and unknown node   -7"}},
  };
  for (const TracingCase& tracing : cases) {
    SCOPED_TRACE(tracing.name);
    TreeFilePlatform platform;
    NodeTable table = MakeTable(tracing.links);
    TraceRoutes(platform.output, table);
    EXPECT_EQ(LevelsOf(table), tracing.levels);
    // The flag and the level must agree: an entry is either broken at level 0 or routed at a level
    // of at least 1.
    for (std::int16_t index = 1; index <= table.count(); ++index) {
      EXPECT_EQ(table.at(index).broken_route, table.at(index).level == 0) << "entry " << index;
    }
    EXPECT_EQ(platform.console.text, JoinLines(tracing.reports, "\n"));
    // The same reports are expected in the tree file as on the console, but joined with CR LF
    // instead of LF.
    EXPECT_EQ(platform.ClosedTreeFile(), JoinLines(tracing.reports, "\r\n"));
  }
}

TEST(Tracing, PruningKeepsOnlyRoutedEntriesInOrder) {
  TreeFilePlatform platform;
  // Node 40 names the absent 99 and takes 50 down with it, and 5 names itself. Node 60 hangs on 30
  // at level 3, so it gets level 4.
  NodeTable table = MakeTable({{1, 0}, {20, 1}, {30, 20}, {40, 99}, {50, 40}, {5, 5}, {60, 30}});
  TraceAndPruneRoutes(platform.output, table);
  EXPECT_EQ(NodeNumbersOf(table), (std::vector<std::int16_t>{1, 20, 30, 60}));
  EXPECT_EQ(LevelsOf(table), (std::vector<std::int16_t>{1, 2, 3, 4}));
  // Pruning closes the gaps, so 60 moves from index 7 to 4, and the lookup by number must follow;
  // a removed node gives 0.
  EXPECT_EQ(table.IndexOf(60), 4);
  EXPECT_EQ(table.IndexOf(40), 0);
}

TEST(Tracing, PruningAListWithoutRootLeavesNothing) {
  TreeFilePlatform platform;
  // Nodes 2 and 3 form a loop and 4 names the absent 8, so no entry reaches a root.
  NodeTable table = MakeTable({{2, 3}, {3, 2}, {4, 8}});
  TraceAndPruneRoutes(platform.output, table);
  EXPECT_EQ(table.count(), 0);
}

// Node k served by node k - 1, listed root first or deepest first.
std::vector<TestNode> LongChain(std::int16_t length, bool deepest_first) {
  std::vector<TestNode> links;
  for (std::int16_t node = 1; node <= length; ++node) {
    // Node 1 gets server 0, which makes it the root, so node k ends up at level k.
    links.push_back({node, static_cast<std::int16_t>(node - 1)});
  }
  if (deepest_first) std::reverse(links.begin(), links.end());
  return links;
}

TEST(Tracing, ThousandNodeChainReachesLevelThousand) {
  // Root first, each entry finds its server already traced. Deepest first, the walk from node 1000
  // covers the whole chain before any level is known, and the levels are filled in on the way
  // back.
  for (const bool deepest_first : {false, true}) {
    SCOPED_TRACE(deepest_first ? "deepest first" : "root first");
    TreeFilePlatform platform;
    NodeTable table = MakeTable(LongChain(1000, deepest_first));
    TraceRoutes(platform.output, table);
    EXPECT_EQ(table.at(table.IndexOf(1000)).level, 1000);
    EXPECT_EQ(table.at(table.IndexOf(500)).level, 500);
    EXPECT_EQ(table.at(table.IndexOf(1)).level, 1);
    EXPECT_EQ(platform.console.text, "");
  }
}

TEST(Tracing, ThousandNodeLoopReportsEveryNodeThroughItself) {
  std::vector<TestNode> links;
  for (std::int16_t node = 1; node <= 1000; ++node) {
    // The remainder closes the loop: 999 names 1000, and 1000 names 1.
    links.push_back({node, static_cast<std::int16_t>(node % 1000 + 1)});
  }
  TreeFilePlatform platform;
  NodeTable table = MakeTable(links);
  TraceAndPruneRoutes(platform.output, table);
  EXPECT_EQ(table.count(), 0);
  std::vector<std::string> reports;
  for (int node = 1; node <= 1000; ++node) {
    // Pads the number to four characters: 7 gets three spaces, 1000 none.
    const std::string number = std::string(node < 10     ? 3
                                           : node < 100  ? 2
                                           : node < 1000 ? 1
                                                         : 0,
                                           ' ') +
                               std::to_string(node);
    reports.push_back("<Error> Node " + number + ": Circular connect through node " + number);
  }
  EXPECT_EQ(platform.console.text, JoinLines(reports, "\n"));
}

// Each entry traced on its own, hop by hop with a scan of the table per hop, stopping when
// the hop count passes the node count; the repeated node of a loop is found by walking the
// chain until a node comes round a second time.
struct LiteralResult {
  // Stays 0 when there is a report, matching the level expected of a broken entry.
  std::int16_t level = 0;
  std::string report;
};

// Right-aligns the value in four characters, so -2 gets two spaces. The size check keeps the
// unsigned subtraction from wrapping on longer text.
std::string Field(int value) {
  std::string digits = std::to_string(value);
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, ' ') + digits;
}

// Gives the table index, or 0 when no entry has the number, which is free for this because indexes
// start at 1.
int ScanFor(const NodeTable& table, std::int16_t node_number) {
  int found = 0;
  for (std::int16_t j = 1; j <= table.count(); ++j) {
    if (table.at(j).node_number == node_number) found = j;
  }
  return found;
}

// The chain must be known to loop, since a server of 0 or an absent one would not be caught here.
// For 8, 6, 7, 6 the second insertion of 6 fails and 6 is returned.
std::int16_t FirstRepeatedNode(const NodeTable& table, std::int16_t index) {
  std::set<std::int16_t> seen;
  std::int16_t node = table.at(index).node_number;
  while (seen.insert(node).second) {
    node = table.at(static_cast<std::int16_t>(ScanFor(table, node))).server;
  }
  return node;
}

LiteralResult TraceLiterally(const NodeTable& table, std::int16_t index) {
  const Entry& entry = table.at(index);
  // The entry itself counts as the first node, so a root gets level 1 without entering the loop.
  int hop_count = 1;
  std::int16_t current_node = entry.node_number;
  std::int16_t pending_server = entry.server;
  while (pending_server != 0) {
    ++hop_count;
    const int found = ScanFor(table, pending_server);
    if (found == 0) {
      return {0, "<Error> Node " + Field(entry.node_number) + ": Invalid connect between node " +
                     Field(current_node) + " and unknown node " + Field(pending_server)};
    }
    current_node = table.at(static_cast<std::int16_t>(found)).node_number;
    pending_server = table.at(static_cast<std::int16_t>(found)).server;
    // A chain without repeats has at most as many nodes as the table. With three entries, 3, 2, 1
    // ends at a count of 3, while 2 and 3 naming each other reach 4.
    if (hop_count > table.count()) {
      return {0, "<Error> Node " + Field(entry.node_number) + ": Circular connect through node " +
                     Field(FirstRepeatedNode(table, index))};
    }
  }
  return {static_cast<std::int16_t>(hop_count), ""};
}

// Makes up to 12 entries with distinct numbers, about one table in five without the fixed root.
// The range from -2 to 14 holds 17 numbers, enough for the drawing to finish.
NodeTable RandomTable(std::mt19937& random) {
  std::uniform_int_distribution<int> count_of(0, 12);
  std::uniform_int_distribution<int> number_of(-2, 14);
  std::bernoulli_distribution with_root(0.8);
  std::vector<TestNode> links;
  std::set<int> used;
  const int count = count_of(random);
  if (with_root(random)) {
    links.push_back({1, 0});
    used.insert(1);
  }
  while (static_cast<int>(links.size()) < count) {
    const int node = number_of(random);
    if (!used.insert(node).second) continue;
    // Zero is drawn again, so no entry but the fixed node 1 can be a root. The server may still be
    // absent or the node itself, which yields unknown servers and loops.
    int server = 0;
    while (server == 0) server = number_of(random);
    links.push_back({static_cast<std::int16_t>(node), static_cast<std::int16_t>(server)});
  }
  // Mixes the order so that servers stand both before and after the nodes they serve.
  std::shuffle(links.begin(), links.end(), random);
  return MakeTable(links);
}

TEST(Tracing, EveryEntryGetsWhatTracingItAloneGives) {
  // The fixed seed repeats the same generator sequence on every run, so a failing round can be
  // reproduced.
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    NodeTable table = RandomTable(random);
    std::vector<std::int16_t> levels;
    std::vector<std::string> reports;
    for (std::int16_t index = 1; index <= table.count(); ++index) {
      const LiteralResult literal = TraceLiterally(table, index);
      levels.push_back(literal.level);
      // Only broken entries add a report, in table order, the order in which TraceRoutes writes
      // them.
      if (!literal.report.empty()) reports.push_back(literal.report);
    }
    TreeFilePlatform platform;
    TraceRoutes(platform.output, table);
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(LevelsOf(table), levels);
    EXPECT_EQ(platform.console.text, JoinLines(reports, "\n"));
  }
}

}  // namespace
}  // namespace net_tree
