#include "driver/run.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>

#include "driver/banner.h"
#include "driver/error_trap.h"
#include "driver/review.h"
#include "driver/run_steps.h"
#include "nodelist/node_dump.h"
#include "nodelist/node_table.h"
#include "nodelist/report.h"
#include "platform/interruption.h"
#include "routes/read_list.h"
#include "routes/route_keys.h"
#include "routes/sort_and_load.h"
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
  LoadedTree loaded = SortAndLoadRoutes(platform.files, sort, table);
  DrawTree(loaded.lines);
  WriteTree(output, loaded.lines, loaded.tree);
  return std::move(loaded.tree);
}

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

// The draw run; gives the list as it read it, with what `keep` asks kept, and its tree. Every
// report goes to the console and the tree file. A failure leaves the files open to the error
// trap, which closes them all.
ReadList RunSequence(Platform& platform, std::string shown_name, Keep keep,
                     ListEncoding encoding = ListEncoding::kCp437,
                     std::int16_t capacity = kDefaultNodeCapacity) {
  NodeTable table = AllocateTables(capacity);
  // The node list is opened first, so that without it the tree file is neither created nor
  // emptied; the tree file is emptied only once the lock is held and it is the right file.
  // A run that another one's lock refuses creates no tree file.
  InputFile node_list = platform.files.OpenForReading(kNodeListName, Site::kOpenNodeList);
  LockRunDirectory(platform);
  OutputFile tree_file = platform.files.OpenForWriting(kTreeFileName, Site::kCreateTreeFile);
  RefuseOneFileUnderTwoNames(platform, node_list, tree_file);
  tree_file.Empty(Site::kCreateTreeFile);
  RunOutput output{platform.console, tree_file};
  ShowBanner(platform.console, kTitle, kDate, &tree_file);
  WriteModemLegend(output);
  ReadList read = ReadAndPruneList(std::move(node_list), std::move(shown_name), std::move(table),
                                   output, keep, encoding);
  WriteNotices(platform.console, read);
  WriteNodeDump(platform.files, read.table);
  read.tree = RunTreePhase(platform, output, read.table);
  tree_file.Close(Site::kCloseTreeFile);
  ReleaseOwnDirectory(platform);
  platform.console.Flush();
  return read;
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

// The draw run with its picture unseen, then the document of the run in the format of
// `options`. The console of `platform` is left to the error trap.
void DocumentSequence(Platform& platform, const RunOptions& options, ByteSink& document) {
  assert(options.format != nullptr && "a document run has its format");
  UnseenConsole unseen;
  Platform unseen_platform{unseen, platform.files, platform.commands};
  const ReadList run =
      RunSequence(unseen_platform, ShownPath(options.directories, std::string(kNodeListName)),
                  Keep::kReportsAndLines, options.encoding, options.capacity);
  WriteNotices(platform.console, run);
  WriteDocument(document, options.format->make(run, options));
}

int RunInMode(Platform& platform, const RunOptions& options, ByteSink& document) {
  EnterDirectories(platform.files, options.directories);
  switch (options.mode) {
    case RunMode::kDraw:
      RunSequence(platform, ShownPath(options.directories, std::string(kNodeListName)),
                  Keep::kCountsOnly, options.encoding, options.capacity);
      return 0;
    case RunMode::kCheck:
    case RunMode::kDiff:
    case RunMode::kNode:
    case RunMode::kTextconv:
      return RunReview(platform, options, document);
    case RunMode::kDocument:
      DocumentSequence(platform, options, document);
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

Listings ListingsOf(const RunOptions& options) {
  return options.with_listing ? Listings::kShown : Listings::kLeftOut;
}

int RunNetTree(Platform& platform) {
  return RunTrapped(platform, [&] {
    RunSequence(platform, std::string(kNodeListName), Keep::kCountsOnly);
    return 0;
  });
}

int RunNetTree(Platform& platform, const RunOptions& options, ByteSink& document) {
  return RunTrapped(platform, [&] { return RunInMode(platform, options, document); });
}

}  // namespace net_tree
