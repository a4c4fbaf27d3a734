/*
 * Checks TreeInMemory on small tables built by hand: the order of the nodes, the empty table, the
 * limit on depth, and agreement with the tree made through the temporary files. For that last
 * check the files and the sort command are themselves held in memory.
 */
#include "routes/in_memory_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "nodelist/test_nodes.h"
#include "nodelist/tree_file_platform.h"
#include "platform/testing/expect_failure.h"
#include "routes/memory_sort.h"
#include "routes/route_keys.h"
#include "routes/transformation.h"

namespace net_tree {
namespace {

// In byte order the blank comes before "-", and "-" before the digits: node 0 comes first
// below the root, 7 next, -12 last.
TEST(TreeInMemory, KeysInByteOrderBecomeTheTree) {
  // Each row gives number, server, level and modem code. Node -12 stands before its server, so the
  // order expected below cannot come from the order of the rows.
  const NodeTable table = MakeTable({{-12, 1, 2, "{1}"},
                                     {1, 0, 1, "{H}"},
                                     {7, 1, 2, "{V}"},
                                     {0, 1, 2, "{2}"},
                                     {30, 7, 3, "{C}"}});
  const TreeModel tree = TreeInMemory(table);
  ASSERT_EQ(tree.nodes().size(), 5u);
  // The five nodes take three lines, as many as there are nodes that serve none: 0, 30 and -12.
  EXPECT_EQ(tree.line_count(), 3u);
  // Node 30 follows 7 at once, ahead of -12, because its key begins with the whole key of 7.
  const std::vector<std::int16_t> numbers = {1, 0, 7, 30, -12};
  const std::vector<std::string_view> codes = {"{H}", "{2}", "{V}", "{C}", "{1}"};
  for (std::size_t place = 0; place < numbers.size(); ++place) {
    EXPECT_EQ(tree.nodes()[place].node_number, numbers[place]);
    EXPECT_EQ(tree.nodes()[place].modem_code, codes[place]);
  }
}

TEST(TreeInMemory, EmptyTableGivesNoNodesOnOneLine) {
  const TreeModel tree = TreeInMemory(NodeTable());
  EXPECT_TRUE(tree.nodes().empty());
  EXPECT_EQ(tree.line_count(), 1u);
}

// The same tree as the tree phase makes through its files and the sort command.
TEST(TreeInMemory, SameTreeAsThroughTheFilesAndTheSort) {
  const NodeTable table = MakeTable({{31, 3, 3},
                                     {4, 1, 2},
                                     {20, 10, 4},
                                     {1, 0, 1},
                                     {3, 1, 2},
                                     {21, 10, 4},
                                     {2, 1, 2},
                                     {30, 3, 3},
                                     {10, 2, 3},
                                     {-5, 4, 3}});
  TreeFilePlatform memory;
  // This must come before the next call, which writes the keys and also starts the sort command.
  DefineMemorySort(memory);
  RouteKeySort sort = WriteRouteKeysAndStartSort(memory.platform, memory.tree_file, table);
  EXPECT_EQ(TreeInMemory(table),
            TransformAndLoadRoutes(memory.files, sort.Finish(memory.files), table).tree);
}

TEST(TreeInMemory, RouteOverTwentyLevelsFailsAsInTheTreePhase) {
  std::vector<TestNode> chain;
  for (std::int16_t node = 1; node <= 21; ++node) {
    // Node n is served by n - 1 and stands at level n, so node 21 is the first beyond the 20
    // levels allowed.
    chain.push_back({node, static_cast<std::int16_t>(node - 1), node});
  }
  const NodeTable table = MakeTable(chain);
  ExpectFailure([&] { TreeInMemory(table); }, ErrorNumber::kIndexOutOfRange, Site::kRouteTooDeep,
                "node 21 is more than 20 levels deep");
}

}  // namespace
}  // namespace net_tree
