#include "driver/review.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/review_colors.h"
#include "driver/run_steps.h"
#include "nodelist/report.h"
#include "review/list_check.h"
#include "review/list_diff.h"
#include "review/list_lines.h"
#include "review/node_lookup.h"
#include "routes/in_memory_tree.h"
#include "routes/read_list.h"
#include "text/fields.h"

namespace net_tree {

namespace {

constexpr std::string_view kStandardInputName = "standard input";
// Compared with the whole option value, so a file of that name can still be given as "./-".
constexpr std::string_view kReadFromStandardInput = "-";

bool Colored(const RunOptions& options) { return options.color == ColorChoice::kAlways; }

std::string DiffText(const RunOptions& options, const std::vector<ListChange>& changes,
                     std::string_view new_name, std::string_view old_name) {
  const std::string text = FormatDiffAsText(changes, new_name, old_name, ListingsOf(options));
  return Colored(options) ? ColorDiffText(text) : text;
}

std::string NodeText(const RunOptions& options, const NodeStanding& standing,
                     const ListedLines& lines, const std::string& list_name) {
  const std::string text = FormatNodeAsText(standing, lines, list_name);
  return Colored(options) ? ColorNodeText(text, list_name, options.node_number) : text;
}

// Reports that go nowhere but are counted; the review keeps its own copies.
class SilentReporter final : public Reporter {
 public:
  void Report(const Entry& /*entry*/, const NodeReport& /*report*/, Site /*site*/) override {}
};

// The check's report lines as they are made, so that a failure later in the list leaves
// the reports before it on standard output: "bbslist.net:15: <Error> Node   37: ...". Against
// an older list, the reports it does not make are marked and counted.
class WhereReporter final : public Reporter {
 public:
  WhereReporter(ByteSink& out, std::string list_name, bool colored,
                std::optional<NewReportFinder> old = std::nullopt)
      : out_(out), list_name_(std::move(list_name)), colored_(colored), old_(std::move(old)) {}
  void Report(const Entry& /*entry*/, const NodeReport& report, Site /*site*/) override {
    const ReportMark mark = old_ && old_->IsNew(report) ? ReportMark::kNew : ReportMark::kNone;
    if (mark == ReportMark::kNew) ++new_reports_;
    const std::string line = CheckLine(list_name_, report, mark);
    WriteDocument(out_, colored_ ? ColorCheckLine(line, list_name_) : line);
  }
  std::size_t new_reports() const { return new_reports_; }

 private:
  ByteSink& out_;
  std::string list_name_;
  bool colored_;
  std::optional<NewReportFinder> old_;
  std::size_t new_reports_ = 0;
};

// A list a review reads, open, and its names: `path` in the reasons of its refusals, as the
// user would find it, `shown` in the review's text and documents.
struct ReviewedList {
  InputFile file;
  std::string path;
  std::string shown;
};

// A review writes to standard output, which must not be a list it reads: it would write into
// the list. Nothing has been written when it is refused, and the error line goes elsewhere.
ReviewedList RefuseListAsStandardOutput(Platform& platform, ReviewedList list) {
  if (!platform.files.IsStandardOutput(list.file)) return list;
  platform.console.SendToErrorStream();
  throw Failure(ErrorNumber::kPermissionDenied, Site::kReviewOutputIsNodeList,
                "standard output is " + list.path);
}

// The list that `name` names ("-" for standard input) under the directories of `options`,
// opened at `site`; its failures name it by the path where it was looked for.
ReviewedList OpenNamedList(Platform& platform, const RunOptions& options, const std::string& name,
                           Site site) {
  if (name == kReadFromStandardInput) {
    const std::string shown(kStandardInputName);
    return RefuseListAsStandardOutput(
        platform, {platform.files.OpenStandardInput(shown, site), shown, shown});
  }
  const std::string path = ShownPath(options.directories, name);
  return RefuseListAsStandardOutput(platform,
                                    {platform.files.OpenForReading(name, path, site), path, path});
}

// The list the review reads: its operand, or bbslist.net, shown by its label if it has one.
ReviewedList OpenReviewedList(Platform& platform, const RunOptions& options) {
  ReviewedList list =
      options.list.empty()
          ? RefuseListAsStandardOutput(
                platform, {platform.files.OpenForReading(kNodeListName, Site::kOpenNodeList),
                           ShownPath(options.directories, std::string(kNodeListName)), ""})
          : OpenNamedList(platform, options, options.list, Site::kOpenNodeList);
  list.shown = options.label.empty() ? list.path : options.label;
  return list;
}

ReviewedList OpenOldList(Platform& platform, const RunOptions& options) {
  return OpenNamedList(platform, options, options.old_list, Site::kOpenOldList);
}

// A list read as a run reads it, in its encoding and into a table of its capacity, its reports
// and lines kept and its tree made in memory; every report goes on to `reporter` as well, and
// its notices to the error stream of `console`.
ReadList Review(Console& console, ReviewedList list, Reporter& reporter,
                const RunOptions& options) {
  ReadList read = ReadAndPruneList(std::move(list.file), std::move(list.shown),
                                   AllocateTables(options.capacity), reporter,
                                   Keep::kReportsAndLines, options.encoding);
  WriteNotices(console, read);
  read.tree = TreeInMemory(read.table);
  return read;
}

// The check of the list alone: every report, then the summary; 1 when something was reported.
int CheckListSequence(Platform& platform, const RunOptions& options, ByteSink& out) {
  ReviewedList opened = OpenReviewedList(platform, options);
  WhereReporter where(out, opened.shown, Colored(options));
  SilentReporter silent;
  Reporter& reporter =
      options.format == nullptr ? static_cast<Reporter&>(where) : static_cast<Reporter&>(silent);
  const ReadList list = Review(platform.console, std::move(opened), reporter, options);
  WriteDocument(
      out, options.format == nullptr ? CheckSummary(list) : options.format->check(list, options));
  return list.reports.empty() ? 0 : 1;
}

// The check against an older list: every report, the new ones marked, then the summary with
// their count, or the document of the format with the same marks; 1 only when something is
// new. The list is opened first, as the diff opens it.
int CheckAgainstOldSequence(Platform& platform, const RunOptions& options, ByteSink& out) {
  ReviewedList opened = OpenReviewedList(platform, options);
  SilentReporter silent;
  const ReadList old_list =
      Review(platform.console, OpenOldList(platform, options), silent, options);
  if (options.format != nullptr) {
    const ReadList list = Review(platform.console, std::move(opened), silent, options);
    const NewReports news = FindNewReports(list, old_list);
    WriteDocument(out, options.format->check_against_old(list, news, options));
    return news.lines.empty() ? 0 : 1;
  }
  WhereReporter where(out, opened.shown, Colored(options), NewReportFinder(old_list.reports));
  const ReadList list = Review(platform.console, std::move(opened), where, options);
  WriteDocument(out, CheckSummary(list, where.new_reports()));
  return where.new_reports() == 0 ? 0 : 1;
}

int CheckSequence(Platform& platform, const RunOptions& options, ByteSink& out) {
  if (!options.old_list.empty()) return CheckAgainstOldSequence(platform, options, out);
  return CheckListSequence(platform, options, out);
}

int DiffSequence(Platform& platform, const RunOptions& options, ByteSink& out) {
  SilentReporter silent;
  const ReadList new_list =
      Review(platform.console, OpenReviewedList(platform, options), silent, options);
  const ReadList old_list =
      Review(platform.console, OpenOldList(platform, options), silent, options);
  const std::vector<ListChange> changes = DiffLists(old_list, new_list);
  WriteDocument(out, options.format == nullptr
                         ? DiffText(options, changes, new_list.shown_name, old_list.shown_name)
                         : options.format->diff({changes, new_list.shown_name, old_list.shown_name,
                                                 new_list, old_list},
                                                options));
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
  const ReadList list =
      Review(platform.console, OpenReviewedList(platform, options), silent, options);
  const NodeStanding standing = LookUpNode(list, options.node_number);
  const ListedLines lines = LinesOf(list, LinesShown(standing));
  WriteDocument(out, options.format == nullptr
                         ? NodeText(options, standing, lines, list.shown_name)
                         : options.format->node({standing, lines, list.shown_name}, options));
  return standing.in_tree ? 0 : 1;
}

// The list as lines for a line diff; 0 whatever the list holds, as a diff tool expects.
int TextconvSequence(Platform& platform, const RunOptions& options, ByteSink& out) {
  SilentReporter silent;
  WriteDocument(out, FormatListAsLines(Review(platform.console, OpenReviewedList(platform, options),
                                              silent, options)));
  return 0;
}

}  // namespace

// The directories are joined as if entered in turn, so an absolute one discards those before it:
// "/srv" and "bbs" give "/srv/bbs/bbslist.net", while "a" and "/b/" give "/b/bbslist.net". An
// absolute name is shown as it is, and without directories the name stands alone.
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
    case RunMode::kTextconv:
      return TextconvSequence(platform, options, out);
    case RunMode::kDraw:
    case RunMode::kDocument:
      break;
  }
  return 0;
}

}  // namespace net_tree
