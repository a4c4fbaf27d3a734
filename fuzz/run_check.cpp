/*
 * Runs the whole program once on a node list held in memory and compares what it leaves behind
 * with the model's prediction. CheckRunOn stores the input, runs the program, then checks the exit
 * status, the tree file's head and reports, the console, the remaining files and the commands. The
 * index `next`, set by ReportsOf, tells the later steps where the reports stop. After a normal run
 * the tree is also read back and compared with the predicted entries. The first mismatch aborts,
 * so each check may build on those before it.
 */
#include "run_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "check.h"
#include "driver/run.h"
#include "node_list_model.h"
#include "platform/testing/memory_platform.h"
#include "routes/memory_sort.h"
#include "routes/route_files.h"
#include "tree_check.h"

namespace net_tree {

namespace {

constexpr std::string_view kNodeListName = "bbslist.net";
constexpr std::string_view kTreeFileName = "net_tree.txt";
constexpr std::string_view kRouteKeyFileName = "net_tree.tm1";

constexpr std::string_view kTitle = "Tarrowmesh Network Tree Version 6.0";
constexpr std::string_view kDate = "16th February 1992";
constexpr std::size_t kBannerLines = 7;
constexpr std::array<std::string_view, 8> kLegend = {
    "Modem Types: {D} HST/V32 Dual Standard",
    "             {H} HST",
    "             {V} V32",
    "             {C} CompuCom",
    "             {2} 2400",
    "             {1} 1200",
    "             {?} Unknown",
    "",
};
// Seven banner lines and eight legend lines put the first report at index 15. The legend's last
// line is empty, so a search for the empty line after the reports has to start behind it.
constexpr std::size_t kHeadLines = kBannerLines + kLegend.size();

// The lines of a file written as CR LF lines.
std::vector<std::string> CarriageReturnLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    // Text without a closing CR LF fails, while a lone CR or LF stays part of its line.
    const std::size_t end = text.find("\r\n");
    Require(end != std::string_view::npos, "every line of the tree file ends with CR LF");
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

// What the console shows of the same lines: the recording console ends each line with "\n".
std::string ConsoleTextOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The sign takes the first position and a blank closes the item: 6 gives " 6 " and -6 gives "-6 ".
std::string NumberItem(long long value) {
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

void CheckHead(const std::vector<std::string>& lines) {
  // This comes first because the checks below use fixed line indexes.
  Require(lines.size() >= kHeadLines, "the tree file begins with the banner and the legend");
  Require(lines[0] == kTitle, "banner line 1 is the title");
  Require(lines[1] == std::string(kTitle.size(), '='), "banner line 2 rules the title");
  Require(lines[2].empty() && lines[6].empty(), "banner lines 3 and 7 are empty");
  // What stands before the date is left open, as is the text of the contact lines behind their
  // blanks.
  Require(lines[3].ends_with(std::string(" ") + std::string(kDate)),
          "banner line 4 ends with the date");
  Require(lines[4].starts_with("    ") && lines[5].starts_with("    "),
          "the contact lines begin with four blanks");
  for (std::size_t i = 0; i < kLegend.size(); ++i) {
    if (lines[kBannerLines + i] != kLegend[i]) {
      FailCheck("the modem legend",
                "legend line " + std::to_string(i + 1) + ": \"" + lines[kBannerLines + i] + "\"");
    }
  }
}

std::string FirstDifference(const std::vector<std::string>& got,
                            const std::vector<std::string>& expected) {
  // Runs to the end of the longer list, so a missing or surplus report shows up as "(none)" on one
  // side. The result is empty when both lists are equal.
  for (std::size_t i = 0; i < got.size() || i < expected.size(); ++i) {
    const std::string got_line = i < got.size() ? got[i] : "(none)";
    const std::string expected_line = i < expected.size() ? expected[i] : "(none)";
    if (got_line != expected_line) {
      return "report " + std::to_string(i + 1) + ": got \"" + got_line + "\", expected \"" +
             expected_line + "\"";
    }
  }
  return {};
}

// The report lines between the legend and the first empty line; `next` is left behind them.
std::vector<std::string> ReportsOf(const std::vector<std::string>& lines, std::size_t& next) {
  std::vector<std::string> reports;
  next = kHeadLines;
  while (next < lines.size() && !lines[next].empty()) reports.push_back(lines[next++]);
  return reports;
}

// "Error <n> at Address <m> ", both numbers as number items.
void CheckErrorLine(std::string_view line, int status) {
  const std::string prefix = "Error " + NumberItem(status) + " at Address ";
  // The min keeps substr from throwing when the line is shorter than the prefix; the address is
  // then empty and fails below.
  std::string_view address = line.substr(std::min(prefix.size(), line.size()));
  // More than two characters means at least one between the blanks, and keeps the subtraction
  // below from wrapping. " 120 " passes, "  " does not. The address itself is not predicted, just
  // its form.
  const bool is_number_item = address.size() > 2 && address.starts_with(' ') &&
                              address.ends_with(' ') &&
                              IsDigits(address.substr(1, address.size() - 2));
  if (!line.starts_with(prefix) || !is_number_item) {
    FailCheck("the error line is \"Error <n> at Address <m> \" with number items",
              "\"" + std::string(line) + "\", error number " + std::to_string(status));
  }
}

// What a normal run may say on standard error: a line for each sign that the list was saved
// by a tool of another kind, and the mark's line exactly when the list starts with one.
void CheckNotices(std::string_view error_stream, std::string_view node_list) {
  // The byte-order mark's notice must stay first, because the code below picks it out by index 0.
  static constexpr std::string_view kNoticeEnds[] = {
      ": starts with a UTF-8 byte-order mark; save it as CP437 without one, or run with "
      "--encoding=utf-8",
      ": a reported line holds UTF-8 characters, whose bytes shift its columns; save the list "
      "as CP437, or run with --encoding=utf-8",
      ": this file has LF line ends only, which run its lines together; lines must end in CR "
      "or CR LF"};
  bool mark_named = false;
  while (!error_stream.empty()) {
    const std::size_t end = error_stream.find('\n');
    Require(end != std::string_view::npos, "standard error holds whole lines");
    const std::string_view line = error_stream.substr(0, end);
    error_stream.remove_prefix(end + 1);
    // The start and the end of a notice are compared; the text between them may vary.
    const bool notice = line.starts_with("net_tree: bbslist.net") &&
                        std::any_of(std::begin(kNoticeEnds), std::end(kNoticeEnds),
                                    [&](std::string_view words) { return line.ends_with(words); });
    Require(notice, "a normal run writes only notices of how the list was saved to standard error");
    mark_named = mark_named || line.ends_with(kNoticeEnds[0]);
  }
  // Comparing the two truth values catches both a missing notice and one given without a mark.
  Require(mark_named == node_list.starts_with("\xEF\xBB\xBF"),
          "a list that starts with a byte-order mark, and only such a list, is told so");
}

void CheckConsole(const MemoryConsole& console, const std::vector<std::string>& file_lines,
                  int status, std::string_view node_list) {
  Require(console.clear_count == 1, "the banner clears the console once");
  const std::string file_text = ConsoleTextOf(file_lines);
  // A normal run must match the file's text exactly; a failed run has one more line, which stands
  // on the console but not in the file.
  if (status == 0) {
    Require(console.text == file_text, "the console shows what the tree file holds");
    CheckNotices(console.error_stream, node_list);
    return;
  }
  Require(console.text.starts_with(file_text) && console.text.ends_with("\n"),
          "the console shows what the tree file holds, then the error line");
  // Cuts out what follows the file's text, without the final line feed. If nothing follows, the
  // length wraps round to npos and the slice is empty, which CheckErrorLine rejects.
  const std::string_view error_line =
      std::string_view(console.text)
          .substr(file_text.size(), console.text.size() - file_text.size() - 1);
  Require(error_line.find('\n') == std::string_view::npos,
          "only the error line follows what the tree file holds");
  CheckErrorLine(error_line, status);
  Require(console.error_stream.starts_with("net_tree: "),
          "a failure says on standard error what failed");
}

void CheckFilesLeft(const MemoryFileSystem& file_system, const ExpectedRun& expected) {
  std::set<std::string> expected_names = {std::string(kNodeListName), std::string(kTreeFileName)};
  // The key file is expected just for a route that is too deep, the one failure the model places
  // after the route keys were begun.
  if (expected.left_over == LeftOver::kRouteKeyFile) {
    expected_names.insert(std::string(kRouteKeyFileName));
  }
  std::set<std::string> names;
  for (const auto& [name, content] : file_system.files) names.insert(name);
  // Comparing whole sets catches a file left behind as well as one that is missing.
  Require(names == expected_names,
          "the run deletes its temporary files, unless it fails "
          "between writing and deleting one");
}

void CheckCommands(const MemoryCommandRunner& commands, int status) {
  if (status == 0) {
    // Comparing with a list of one command also fails on a second run of the sort.
    Require(commands.commands_ran == std::vector<std::string>{std::string(kSortCommand)},
            "a normal run runs the sort command once");
    return;
  }
  // Every failure the model predicts arises before the sort, so no command at all may have run.
  Require(commands.commands_ran.empty(), "a run that fails before the sort does not run it");
}

// After the reports of a failed run: nothing, or the empty line that a failure in the route
// keys leaves behind.
void CheckNothingAfterReports(const std::vector<std::string>& lines, std::size_t next,
                              const ExpectedRun& expected) {
  if (expected.tree_gap_written) {
    // The size is compared first, so that `lines[next]` is read only when it exists.
    Require(next + 1 == lines.size() && lines[next].empty(),
            "a failure in the route keys leaves only the empty line after the reports");
    return;
  }
  Require(next == lines.size(), "a failure while reading the node list ends the tree file");
}

std::string Describe(const DrawnNode& node) {
  return "node " + std::to_string(node.node_number) + " on tree line " + std::to_string(node.line) +
         ", cell " + std::to_string(node.cell) + ", hanging from " +
         (node.parent ? std::to_string(*node.parent) : "nothing");
}

void CheckDrawnEntries(const std::vector<DrawnNode>& nodes,
                       const std::vector<ModelEntry>& entries) {
  // The pointers refer into `entries`, which must outlive the map. Node numbers are unique there,
  // because PredictRun turns duplicates away.
  std::map<std::int16_t, const ModelEntry*> entry_of;
  for (const ModelEntry& entry : entries) entry_of[entry.node_number] = &entry;
  // Equal counts, together with the checks below that each drawn node is a known entry and appears
  // once, prove that no entry is left out.
  if (nodes.size() != entries.size()) {
    FailCheck(
        "the tree draws every entry whose route reaches node 1, and nothing else",
        "drawn " + std::to_string(nodes.size()) + ", entries " + std::to_string(entries.size()));
  }
  std::set<std::int16_t> drawn;
  std::map<std::int16_t, std::string> last_child_field;
  for (const DrawnNode& node : nodes) {
    const auto found = entry_of.find(node.node_number);
    if (found == entry_of.end()) {
      FailCheck("a drawn node is an entry whose route reaches node 1", Describe(node));
    }
    const ModelEntry& entry = *found->second;
    if (!drawn.insert(node.node_number).second) {
      FailCheck("every node is drawn once", Describe(node));
    }
    // The root stands in cell 1, a node directly below it in cell 2, and so on.
    if (node.cell != static_cast<std::size_t>(entry.level)) {
      FailCheck("a node stands in the cell of its level", Describe(node));
    }
    // A node without a parent counts as server 0, which among the predicted entries belongs to
    // node 1 alone.
    if (node.parent.value_or(0) != entry.server) {
      FailCheck("a node hangs from its server", Describe(node));
    }
    // For node numbers of zero or less the modem code is not compared.
    if (node.node_number > 0 && node.code != entry.modem_code) {
      FailCheck("a node shows its own modem code", Describe(node));
    }
    if (!node.parent) continue;
    const std::string field = FourPositionField(node.node_number);
    std::string& last = last_child_field[*node.parent];
    // The order is that of the text, not of the numbers: "   5" comes before "  12", but also
    // before "  -5", because a blank sorts before a minus sign. An empty `last` marks the first
    // child of this parent.
    if (!last.empty() && last >= field) {
      FailCheck("the nodes below one node follow in the order of their route keys", Describe(node));
    }
    last = field;
  }
}

}  // namespace

void CheckRunOn(std::string_view node_list) {
  MemoryPlatform platform;
  // The sort command has to be defined before the run, since a normal run calls it.
  DefineMemorySort(platform);
  platform.file_system.files[std::string(kNodeListName)] = std::string(node_list);
  const int status = RunNetTree(platform.platform);

  const ModelNodeLines node_lines = SplitNodeLines(node_list);
  const ExpectedRun expected = PredictRun(node_lines);
  // Compared before anything else, because the checks below choose what to expect by the status.
  if (status != expected.status) {
    FailCheck("the exit status",
              "got " + std::to_string(status) + ", expected " + std::to_string(expected.status));
  }

  const auto& files = platform.file_system.files;
  Require(files.at(std::string(kNodeListName)) == node_list, "the node list stays unchanged");
  const auto tree_file = files.find(kTreeFileName);
  Require(tree_file != files.end(), "the run creates the tree file");
  const std::vector<std::string> lines = CarriageReturnLines(tree_file->second);
  CheckHead(lines);
  std::size_t next = 0;
  const std::vector<std::string> reports = ReportsOf(lines, next);
  if (reports != expected.reports) {
    FailCheck("the reports, in order", FirstDifference(reports, expected.reports));
  }
  CheckConsole(platform.console, lines, status, node_list);
  CheckFilesLeft(platform.file_system, expected);
  CheckCommands(platform.commands, status);
  // A failed run has no tree to read back, so its check ends with what follows the reports.
  if (status != 0) {
    CheckNothingAfterReports(lines, next, expected);
    return;
  }

  // ReportsOf stops at an empty line or at the end of the file, so an index inside the file means
  // that the empty line is there.
  Require(next < lines.size(), "an empty line stands between the reports and the tree");
  // The added 1 skips that empty line, so that the tree reader starts on the first line of the
  // tree.
  const std::vector<std::string> tree_lines(lines.begin() + static_cast<std::ptrdiff_t>(next) + 1,
                                            lines.end());
  const std::vector<DrawnNode> nodes = ReadDrawnTree(tree_lines);
  // Holds because a normal run reads all node lines and each gives at most one report, in reading
  // or in tracing: 10 lines with 2 reports must leave 8 drawn nodes.
  if (node_lines.lines.size() != nodes.size() + reports.size()) {
    FailCheck("every node line is drawn or reported, once",
              std::to_string(node_lines.lines.size()) + " node lines, " +
                  std::to_string(nodes.size()) + " drawn, " + std::to_string(reports.size()) +
                  " reported");
  }
  CheckDrawnEntries(nodes, expected.drawn);
}

}  // namespace net_tree
