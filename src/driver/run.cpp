#include "driver/run.h"

#include <new>

#include "driver/banner.h"
#include "driver/error_trap.h"
#include "nodelist/node_dump.h"
#include "nodelist/node_table.h"
#include "nodelist/reader.h"
#include "platform/interruption.h"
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

void RunTreePhase(Platform& platform, const RunOutput& output, const NodeTable& table) {
  RouteKeySort sort = WriteRouteKeysAndStartSort(platform, output.tree_file, table);
  sort.Finish(platform.files);
  std::vector<std::string> tree_lines = TransformAndLoadRoutes(platform.files);
  DrawTree(tree_lines);
  WriteTree(output, tree_lines, table);
}

// A failure leaves the files open to the error trap, which closes them all.
void RunSequence(Platform& platform) {
  NodeTable table = AllocateTables();
  // The node list is opened first, so that without it the tree file is neither created nor
  // emptied.
  InputFile node_list = platform.files.OpenForReading(kNodeListName, Site::kOpenNodeList);
  OutputFile tree_file = platform.files.CreateForWriting(kTreeFileName, Site::kCreateTreeFile);
  const RunOutput output{platform.console, tree_file};
  ShowBanner(platform.console, kTitle, kDate, &tree_file);
  WriteModemLegend(output);
  ReadNodeList(node_list, output, table);
  node_list.Close(Site::kCloseNodeList);
  TraceAndPruneRoutes(output, table);
  WriteNodeDump(platform.files, table);
  RunTreePhase(platform, output, table);
  tree_file.Close(Site::kCloseTreeFile);
  platform.console.Flush();
}

}  // namespace

int RunNetTree(Platform& platform) {
  try {
    RunSequence(platform);
    // A signal that came while nothing waited or wrote ends the run all the same.
    ThrowIfInterrupted();
    return 0;
  } catch (const Interruption& interruption) {
    return TrapInterruption(platform, interruption.signal_number());
  } catch (const Failure& failure) {
    return TrapFailure(platform, failure);
  } catch (const std::bad_alloc&) {
    return TrapFailure(platform, Failure(ErrorNumber::kOutOfStringSpace, Site::kTextMemory,
                                         "out of memory for texts"));
  }
}

}  // namespace net_tree
