#include "driver/run.h"

#include <new>

#include "driver/banner.h"
#include "driver/error_trap.h"
#include "nodelist/node_dump.h"
#include "nodelist/node_table.h"
#include "nodelist/reader.h"
#include "routes/route_keys.h"
#include "routes/tracing.h"
#include "routes/transformation.h"
#include "tree/drawing.h"
#include "tree/output.h"

namespace net_tree {

namespace {

constexpr std::string_view kNodeListName = "bbslist.net";
constexpr std::string_view kTreeFileName = "net_tree.txt";

NodeTable AllocateTables() {
  try {
    return NodeTable();
  } catch (const std::bad_alloc&) {
    throw Failure(ErrorNumber::kOutOfMemory, Site::kAllocateTables,
                  "out of memory for the node table");
  }
}

void RunTreePhase(Platform& platform, const NodeTable& table) {
  WriteAndSortRouteKeys(platform, table);
  std::vector<std::string> tree_lines = TransformAndLoadRoutes(platform.files);
  DrawTree(tree_lines);
  WriteTree(platform, tree_lines, table);
}

void RunSequence(Platform& platform) {
  NodeTable table = AllocateTables();
  // The node list is opened first, so that without it the tree file is neither created nor
  // emptied.
  platform.files.OpenForReading(Slot::k1, kNodeListName, Site::kOpenNodeList);
  platform.files.CreateForWriting(kTreeFileSlot, kTreeFileName, Site::kCreateTreeFile);
  ShowBanner(platform, kTitle, kDate, static_cast<int>(kTreeFileSlot));
  WriteModemLegend(platform);
  ReadNodeList(platform, table);
  platform.files.Close(Slot::k1, Site::kCloseNodeList);
  TraceAndPruneRoutes(platform, table);
  WriteNodeDump(platform.files, table);
  RunTreePhase(platform, table);
  platform.files.Close(kTreeFileSlot, Site::kCloseTreeFile);
  platform.console.Flush();
}

}  // namespace

int RunNetTree(Platform& platform) {
  try {
    RunSequence(platform);
    return 0;
  } catch (const Failure& failure) {
    return TrapFailure(platform, failure);
  } catch (const std::bad_alloc&) {
    return TrapFailure(platform, Failure(ErrorNumber::kOutOfStringSpace, Site::kTextMemory,
                                         "out of memory for texts"));
  }
}

}  // namespace net_tree
