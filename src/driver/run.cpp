#include "driver/run.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "driver/banner.h"
#include "driver/error_trap.h"
#include "driver/review.h"
#include "driver/run_steps.h"
#include "nodelist/node_dump.h"
#include "nodelist/node_table.h"
#include "nodelist/reader.h"
#include "nodelist/report.h"
#include "platform/interruption.h"
#include "routes/route_keys.h"
#include "routes/tracing.h"
#include "routes/transformation.h"
#include "tree/drawing.h"
#include "tree/output.h"

namespace net_tree {

namespace {

constexpr std::string_view kTreeFileName = "net_tree.txt";

void EnterDirectories(Files& files, const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    files.EnterDirectory(directory, Site::kEnterDirectory);
  }
}

// The tree phase, one step after the other: the route keys and the sort, the check of its
// result, the transformation through the tree line file, the drawing and the tree output.
TreeModel RunTreePhase(Platform& platform, const RunOutput& output, const NodeTable& table) {
  RouteKeySort sort = WriteRouteKeysAndStartSort(platform, output.tree_file, table);
  const SortedRouteFile sorted = sort.Finish(platform.files);
  LoadedTree loaded = TransformAndLoadRoutes(platform.files, sorted.keys, table);
  DrawTree(loaded.lines);
  WriteTree(output, loaded.lines, loaded.tree);
  return std::move(loaded.tree);
}

// What a draw run leaves: the pruned node table and the tree.
struct DrawnRun {
  NodeTable table;
  TreeModel tree;
};

// The run directory's lock, held to the end, keeps a second run in this directory from
// writing the tree file beside this one; where there are no locks the run says so and goes on.
// Only the holder of the lock can tell what killed runs left from the directories of live ones.
void LockRunDirectory(Platform& platform) {
  const std::string unlocked =
      platform.files.LockRunDirectory(kTreeFileName, Site::kLockRunDirectory);
  if (unlocked.empty()) {
    platform.files.RemoveStaleOwnDirectories();
    return;
  }
  platform.console.WriteErrorStream("net_tree: .: " + unlocked + "; running without the lock");
}

// A private directory that something other than the run's files were put in is left as it is,
// and the run says so; its tree is whole all the same.
void ReleaseOwnDirectory(Platform& platform) {
  const std::string left = platform.files.ReleaseOwnDirectory(Site::kReleaseOwnDirectory);
  if (!left.empty()) platform.console.WriteErrorStream("net_tree: " + left);
}

// A standard output that is refused gets nothing, not even the error line.
Failure StandardOutputRefused(Console& console, Site site, std::string_view name) {
  console.SendToErrorStream();
  return Failure(ErrorNumber::kPermissionDenied, site, "standard output is " + std::string(name));
}

// Writing the tree file must not destroy the node list, nor write the tree file twice or the
// list through standard output; nothing has been written when they are refused.
void RefuseOneFileUnderTwoNames(Platform& platform, const InputFile& node_list,
                                const OutputFile& tree_file) {
  if (tree_file.IsSameFileAs(node_list)) {
    throw Failure(ErrorNumber::kPermissionDenied, Site::kTreeFileIsNodeList,
                  std::string(kTreeFileName) + ": is " + std::string(kNodeListName) + " itself");
  }
  if (platform.files.IsStandardOutput(tree_file)) {
    throw StandardOutputRefused(platform.console, Site::kStandardOutputIsTreeFile, kTreeFileName);
  }
  if (platform.files.IsStandardOutput(node_list)) {
    throw StandardOutputRefused(platform.console, Site::kStandardOutputIsNodeList, kNodeListName);
  }
}

// The draw run. Every report goes to the console and the tree file, and is kept in `kept` too
// when that is given; the text of every node line goes to `line_texts` when that is given. A
// failure leaves the files open to the error trap, which closes them all.
DrawnRun RunSequence(Platform& platform, std::vector<KeptReport>* kept,
                     std::vector<std::string>* line_texts = nullptr) {
  NodeTable table = AllocateTables();
  // The node list is opened first, so that without it the tree file is neither created nor
  // emptied; the tree file is emptied only once the lock is held and it is the right file.
  // A run that another one's lock refuses creates no tree file.
  InputFile node_list = platform.files.OpenForReading(kNodeListName, Site::kOpenNodeList);
  LockRunDirectory(platform);
  OutputFile tree_file = platform.files.OpenForWriting(kTreeFileName, Site::kCreateTreeFile);
  RefuseOneFileUnderTwoNames(platform, node_list, tree_file);
  tree_file.Empty(Site::kCreateTreeFile);
  RunOutput output{platform.console, tree_file};
  std::optional<KeepingReporter> keeping;
  Reporter& reporter =
      kept != nullptr ? static_cast<Reporter&>(keeping.emplace(output, *kept)) : output;
  ShowBanner(platform.console, kTitle, kDate, &tree_file);
  WriteModemLegend(output);
  ReadNodeList(node_list, reporter, table, line_texts);
  node_list.Close(Site::kCloseNodeList);
  TraceAndPruneRoutes(reporter, table);
  WriteNodeDump(platform.files, table);
  TreeModel tree = RunTreePhase(platform, output, table);
  tree_file.Close(Site::kCloseTreeFile);
  ReleaseOwnDirectory(platform);
  platform.console.Flush();
  return {std::move(table), std::move(tree)};
}

// The console of a run whose standard output carries a document: the picture is not shown.
class UnseenConsole final : public Console {
 public:
  void Clear() override {}
  void Write(std::string_view /*piece*/) override {}
  void EndLine() override {}
  void Flush() override {}
  void WriteErrorStream(std::string_view /*line*/) override {}
};

// The draw run with its picture unseen, then the document of the run in `format`. The console
// of `platform` is left to the error trap.
void DocumentSequence(Platform& platform, const DocumentFormat& format, ByteSink& document) {
  UnseenConsole unseen;
  Platform unseen_platform{unseen, platform.files, platform.commands};
  std::vector<KeptReport> reports;
  std::vector<std::string> line_texts;
  const DrawnRun drawn = RunSequence(unseen_platform, &reports, &line_texts);
  WriteDocument(document, format.make({reports, drawn.table, drawn.tree, line_texts}));
}

int RunInMode(Platform& platform, const RunOptions& options, ByteSink& document) {
  EnterDirectories(platform.files, options.directories);
  switch (options.mode) {
    case RunMode::kDraw:
      RunSequence(platform, nullptr);
      return 0;
    case RunMode::kCheck:
    case RunMode::kDiff:
    case RunMode::kNode:
      return RunReview(platform, options, document);
    case RunMode::kDocument:
      assert(options.format != nullptr && "a document run has its format");
      DocumentSequence(platform, *options.format, document);
      return 0;
  }
  return 0;
}

// Every failure of `job` ends in the error trap.
template <typename Job>
int RunTrapped(Platform& platform, Job job) {
  try {
    const int status = job();
    // A signal that came while nothing waited or wrote ends the run all the same.
    ThrowIfInterrupted();
    return status;
  } catch (const Interruption& interruption) {
    return TrapInterruption(platform, interruption.signal_number());
  } catch (const Failure& failure) {
    return TrapFailure(platform, failure);
  } catch (const std::bad_alloc&) {
    return TrapFailure(platform, Failure(ErrorNumber::kOutOfStringSpace, Site::kTextMemory,
                                         "out of memory for texts"));
  }
}

}  // namespace

int RunNetTree(Platform& platform) {
  return RunTrapped(platform, [&] {
    RunSequence(platform, nullptr);
    return 0;
  });
}

int RunNetTree(Platform& platform, const RunOptions& options, ByteSink& document) {
  return RunTrapped(platform, [&] { return RunInMode(platform, options, document); });
}

}  // namespace net_tree
