#include "routes/sort_and_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/test_nodes.h"
#include "platform/testing/create_for_writing.h"
#include "platform/testing/expect_failure.h"
#include "platform/testing/memory_platform.h"
#include "routes/memory_sort.h"
#include "routes/route_files.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

// The in-memory files, counting how often each temporary file is opened for reading.
class CountingFileSystem : public MemoryFileSystem {
 public:
  int OpenOwnForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) override {
    ++reads[std::string(name)];
    return MemoryFileSystem::OpenOwnForReading(name, reader);
  }
  std::map<std::string, int> reads;
};

// The in-memory platform on counting files, the tree file open and the sort command sorting in
// memory.
struct SortPlatform {
  SortPlatform() {
    commands.Define(kSortCommand, [this] { return SortRouteKeysInMemory(file_system); });
  }

  MemoryConsole console;
  CountingFileSystem file_system;
  Files files{file_system};
  MemoryCommandRunner commands;
  Platform platform{console, files, commands};
  OutputFile tree_file = CreateForWriting(files, "net_tree.txt", Site::kCreateTreeFile);
};

// The tree phase up to the drawing, the transformation ahead or after the sort.
LoadedTree LoadAhead(SortPlatform& memory, const NodeTable& table) {
  RouteKeySort sort = WriteRouteKeysAndStartSort(memory.platform, memory.tree_file, table);
  return SortAndLoadRoutes(memory.files, sort, table);
}
LoadedTree LoadAfter(SortPlatform& memory, const NodeTable& table) {
  RouteKeySort sort = WriteRouteKeysAndStartSort(memory.platform, memory.tree_file, table);
  return TransformAndLoadRoutes(memory.files, sort.Finish(memory.files), table);
}

// A pruned table of `size` entries in random order: node 1 and nodes below random earlier ones
// down to level 20, numbered from -999 to 9999.
NodeTable RandomTree(int size, std::mt19937& random) {
  std::vector<std::int16_t> numbers;
  for (int number = kLowestNodeNumber; number <= kHighestNodeNumber; ++number) {
    if (number != kRootNodeNumber) numbers.push_back(static_cast<std::int16_t>(number));
  }
  std::shuffle(numbers.begin(), numbers.end(), random);
  std::vector<TestNode> nodes = {{kRootNodeNumber, 0, 1}};
  while (nodes.size() < static_cast<std::size_t>(size)) {
    const TestNode& server = nodes[random() % nodes.size()];
    if (server.level == kMaxLevel || server.node_number == 0) continue;
    nodes.push_back(
        {numbers[nodes.size()], server.node_number, static_cast<std::int16_t>(server.level + 1)});
  }
  std::shuffle(nodes.begin(), nodes.end(), random);
  return MakeTable(nodes, kMaxNodeCapacity);
}

// Ahead of the sort or after it, the tree phase gives the same tree and lines and goes through
// the same files; ahead, it reads the sorted route file once, as it compares it.
TEST(SortAndLoadRoutes, GivesWhatTheTransformationAfterTheSortGives) {
  std::mt19937 random(1992);
  for (const int size : {1, 2, 20, 300, 5000}) {
    SCOPED_TRACE(size);
    const NodeTable table = RandomTree(size, random);
    SortPlatform ahead;
    SortPlatform after;
    const LoadedTree ahead_tree = LoadAhead(ahead, table);
    const LoadedTree after_tree = LoadAfter(after, table);
    EXPECT_EQ(ahead_tree.tree, after_tree.tree);
    EXPECT_EQ(UnpackedLines(ahead_tree.lines), UnpackedLines(after_tree.lines));
    EXPECT_EQ(ahead.file_system.created, after.file_system.created);
    EXPECT_EQ(ahead.file_system.deleted, after.file_system.deleted);
    EXPECT_EQ(ahead.file_system.files, after.file_system.files);
    EXPECT_EQ(ahead.file_system.reads, after.file_system.reads);
    EXPECT_EQ(ahead.file_system.reads[std::string(kSortedRouteFile)], 1);
  }
}

// A result that is not the keys in their order is checked as it stands, and fails as it does
// after the sort.
TEST(SortAndLoadRoutes, ResultOtherThanTheExpectedKeysFailsAsTheCheckFails) {
  const NodeTable table = MakeTable({{1, 0, 1}, {2, 1, 2}, {3, 1, 2}});
  SortPlatform memory;
  memory.commands.Define(kSortCommand, [&] {
    memory.file_system.files[std::string(kSortedRouteFile)] =
        "    1    3\r\n    1    2\r\n    1\r\n";
    return 0;
  });
  ExpectFailure([&] { LoadAhead(memory, table); }, ErrorNumber::kCommandFailed,
                Site::kSortResultOrder,
                "sort < net_tree.tm1 > net_tree.tm2: its output is not its input in byte order");
  EXPECT_TRUE(memory.file_system.deleted.empty());
  EXPECT_FALSE(memory.file_system.Exists(kTreeLineFile));
}

}  // namespace
}  // namespace net_tree
