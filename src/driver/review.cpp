#include "driver/review.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>

#include "driver/run_steps.h"
#include "nodelist/report.h"
#include "review/list_check.h"
#include "review/list_diff.h"
#include "review/node_lookup.h"
#include "routes/in_memory_tree.h"
#include "routes/read_list.h"
#include "text/fields.h"

namespace net_tree {

namespace {

constexpr std::string_view kStandardInputName = "standard input";
constexpr std::string_view kReadFromStandardInput = "-";

// Reports that go nowhere but are counted; the review keeps its own copies.
class SilentReporter final : public Reporter {
 public:
  void Report(const Entry& /*entry*/, const NodeReport& /*report*/, Site /*site*/) override {}
};

// The check's report lines as they are made, so that a failure later in the list leaves
// the reports before it on standard output: "bbslist.net:15: <Error> Node   37: ...".
class WhereReporter final : public Reporter {
 public:
  WhereReporter(ByteSink& out, std::string_view list_name) : out_(out), list_name_(list_name) {}
  void Report(const Entry& /*entry*/, const NodeReport& report, Site /*site*/) override {
    WriteDocument(out_, CheckLine(list_name_, report));
  }

 private:
  ByteSink& out_;
  std::string_view list_name_;
};

// A review writes to standard output, which must not be a list it reads: it would write into
// the list. Nothing has been written when it is refused, and the error line goes elsewhere.
void RefuseListAsStandardOutput(Platform& platform, const InputFile& list,
                                const std::string& shown_name) {
  if (!platform.files.IsStandardOutput(list)) return;
  platform.console.SendToErrorStream();
  throw Failure(ErrorNumber::kPermissionDenied, Site::kReviewOutputIsNodeList,
                "standard output is " + shown_name);
}

// A list read as a run reads it, its reports and lines kept and its tree made in memory; every
// report goes on to `reporter` as well.
ReadList Review(Platform& platform, InputFile list, std::string shown_name, Reporter& reporter) {
  RefuseListAsStandardOutput(platform, list, shown_name);
  ReadList read = ReadAndPruneList(std::move(list), std::move(shown_name), AllocateTables(),
                                   reporter, Keep::kReportsAndLines);
  read.tree = TreeInMemory(read.table);
  return read;
}

ReadList ReviewNodeList(Platform& platform, const RunOptions& options, Reporter& reporter) {
  return Review(platform, platform.files.OpenForReading(kNodeListName, Site::kOpenNodeList),
                ShownPath(options.directories, std::string(kNodeListName)), reporter);
}

int CheckSequence(Platform& platform, const RunOptions& options, ByteSink& out) {
  const std::string shown = ShownPath(options.directories, std::string(kNodeListName));
  WhereReporter where(out, shown);
  SilentReporter silent;
  Reporter& reporter =
      options.format == nullptr ? static_cast<Reporter&>(where) : static_cast<Reporter&>(silent);
  const ReadList list = ReviewNodeList(platform, options, reporter);
  WriteDocument(
      out, options.format == nullptr ? CheckSummary(list) : options.format->check(list, options));
  return list.reports.empty() ? 0 : 1;
}

ReadList ReviewOldList(Platform& platform, const RunOptions& options, Reporter& reporter) {
  if (options.old_list == kReadFromStandardInput) {
    return Review(platform,
                  platform.files.OpenStandardInput(kStandardInputName, Site::kOpenOldList),
                  std::string(kStandardInputName), reporter);
  }
  return Review(platform, platform.files.OpenForReading(options.old_list, Site::kOpenOldList),
                ShownPath(options.directories, options.old_list), reporter);
}

int DiffSequence(Platform& platform, const RunOptions& options, ByteSink& out) {
  SilentReporter silent;
  const ReadList new_list = ReviewNodeList(platform, options, silent);
  const ReadList old_list = ReviewOldList(platform, options, silent);
  const std::vector<ListChange> changes = DiffLists(old_list, new_list);
  WriteDocument(
      out,
      options.format == nullptr
          ? FormatDiffAsText(changes, new_list.shown_name, old_list.shown_name, ListingsOf(options))
          : options.format->diff({changes, new_list.shown_name, old_list.shown_name}, options));
  return changes.empty() ? 0 : 1;
}

// The node lines at `wanted` (positions in the list) as the review read them.
ListedLines LinesOf(const ReadList& list, const std::vector<std::int64_t>& wanted) {
  ListedLines lines;
  for (const std::int64_t line_number : wanted) {
    assert(line_number >= 1 && static_cast<std::size_t>(line_number) <= list.line_texts.size());
    lines.emplace(line_number,
                  TrimTrailingBlanks(list.line_texts[static_cast<std::size_t>(line_number - 1)]));
  }
  return lines;
}

int NodeSequence(Platform& platform, const RunOptions& options, ByteSink& out) {
  SilentReporter silent;
  const ReadList list = ReviewNodeList(platform, options, silent);
  const NodeStanding standing = LookUpNode(list, options.node_number);
  const ListedLines lines = LinesOf(list, LinesShown(standing));
  WriteDocument(out, options.format == nullptr
                         ? FormatNodeAsText(standing, lines, list.shown_name)
                         : options.format->node({standing, lines, list.shown_name}, options));
  return standing.in_tree ? 0 : 1;
}

}  // namespace

std::string ShownPath(const std::vector<std::string>& directories, const std::string& name) {
  if (name.starts_with('/')) return name;
  std::string path;
  for (const std::string& directory : directories) {
    if (directory.starts_with('/')) path.clear();
    path += directory;
    if (!path.ends_with('/')) path += '/';
  }
  return path + name;
}

int RunReview(Platform& platform, const RunOptions& options, ByteSink& out) {
  switch (options.mode) {
    case RunMode::kCheck:
      return CheckSequence(platform, options, out);
    case RunMode::kDiff:
      return DiffSequence(platform, options, out);
    case RunMode::kNode:
      return NodeSequence(platform, options, out);
    case RunMode::kDraw:
    case RunMode::kDocument:
      break;
  }
  return 0;
}

}  // namespace net_tree
