#include "routes/in_memory_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodelist/test_nodes.h"
#include "nodelist/tree_file_platform.h"
#include "platform/expect_failure.h"
#include "platform/test_text.h"
#include "routes/memory_sort.h"
#include "routes/route_keys.h"
#include "routes/transformation.h"

namespace net_tree {
namespace {

// In byte order the blank comes before "-", and "-" before the digits: the key of node 0 comes
// first, that of 7 next, that of -12 last.
TEST(TreeLinesInMemoryTest, KeysInByteOrderBecomeTheRawTreeLines) {
  const NodeTable table = MakeTable({{-12, 1, 2}, {1, 0, 1}, {7, 1, 2}, {0, 1, 2}, {30, 7, 3}});
  EXPECT_EQ(TreeLinesInMemory(table), Cp437Lines({"─   1─   0", "     └   7─  30", "     └ -12"}));
}

TEST(TreeLinesInMemoryTest, EmptyTableGivesOneEmptyLine) {
  EXPECT_EQ(TreeLinesInMemory(NodeTable()), std::vector<std::string>{""});
}

// The same lines as the tree phase reads back from its files after the sort command.
TEST(TreeLinesInMemoryTest, SameLinesAsThroughTheFilesAndTheSort) {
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
  DefineMemorySort(memory);
  RouteKeySort sort = WriteRouteKeysAndStartSort(memory.platform, memory.tree_file, table);
  const TransformationInAdvance transformation(sort.sorted_keys());
  sort.Finish(memory.files);
  EXPECT_EQ(TreeLinesInMemory(table),
            UnpackedLines(TransformAndLoadRoutes(memory.files, transformation)));
}

TEST(TreeLinesInMemoryTest, RouteDeeperThanTwentyLevelsFailsAsInTheTreePhase) {
  std::vector<TestNode> chain;
  for (std::int16_t node = 1; node <= 21; ++node) {
    chain.push_back({node, static_cast<std::int16_t>(node - 1), node});
  }
  const NodeTable table = MakeTable(chain);
  ExpectFailure([&] { TreeLinesInMemory(table); }, ErrorNumber::kIndexOutOfRange,
                Site::kRouteTooDeep, "node 21 is more than 20 levels deep");
}

}  // namespace
}  // namespace net_tree
