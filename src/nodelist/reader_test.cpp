/*
 * Feeds node lists held in memory to ReadNodeList and checks which entries reach the table, which
 * reports come out and which Failure ends the read. Most tests go through ReaderRun, whose
 * constructor does the whole read and stores what came of it; its Expect methods then compare that
 * state and must agree with each other, since a rejected line shows up as a report and not as an
 * entry. Tests that need the returned count, the kept texts or the line numbers in reports set up
 * the platform themselves and call the reader directly. The last test checks Columns alone, the
 * helper that cuts the fields out of a line.
 */
#include "nodelist/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/test_nodes.h"
#include "nodelist/tree_file_platform.h"
#include "platform/testing/expect_failure.h"
#include "platform/testing/test_text.h"

namespace net_tree {
namespace {

// The entry fields that a node line decides. Level and broken_route are left out because a read
// must leave them at their defaults, which ExpectEntries checks for every entry.
struct ReadEntry {
  std::int16_t node_number;
  std::int16_t server;
  std::string_view modem_code;
};

// What a change during the read does to the list's modification time.
enum class ModificationTime { kMoves, kSetBack };

// One run of the reader over `node_list` as "bbslist.net", with the tree file open; the list
// becomes `change_during_read` after its first read, when that is given.
struct ReaderRun {
  // Does the whole run at once, so a finished object is ready to be checked. The list and its
  // planned change must be in the file system before the open, as the change strikes during the
  // read itself.
  explicit ReaderRun(const std::string& node_list,
                     std::optional<std::string> change_during_read = std::nullopt,
                     ModificationTime modification_time = ModificationTime::kMoves) {
    memory.file_system.files["bbslist.net"] = node_list;
    if (change_during_read) {
      memory.file_system.changes_during_read["bbslist.net"] = *change_during_read;
    }
    if (modification_time == ModificationTime::kSetBack) {
      memory.file_system.modification_time_set_back.insert("bbslist.net");
    }
    // Opened outside the try: a list that cannot be opened breaks the test and is not recorded as
    // a failure of the read.
    InputFile file = memory.files.OpenForReading("bbslist.net", Site::kOpenNodeList);
    try {
      // Keeps counts only, so the limit on kept texts plays no part in these runs.
      ReadNodeList(file, memory.output, table, Keep::kCountsOnly);
    } catch (const Failure& caught) {
      // Kept rather than passed on, so that a test can check the failure together with the entries
      // and reports made before it.
      failure = caught;
    }
    // Taken after a failed read too: the reports written before the failure must be in the tree
    // file.
    tree_file = memory.ClosedTreeFile();
  }

  // The count is asserted first because a mismatch returns from here before an entry that is not
  // there is asked for. Being a helper, it ends only itself that way; the calling test goes on.
  void ExpectEntries(const std::vector<ReadEntry>& expected) const {
    ASSERT_EQ(table.count(), static_cast<std::int16_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Table positions start at 1 and the expected list at 0, so expected[0] is compared with
      // entry 1.
      const Entry& entry = table.at(static_cast<std::int16_t>(i + 1));
      SCOPED_TRACE("entry " + std::to_string(i + 1));
      EXPECT_EQ(entry.node_number, expected[i].node_number);
      EXPECT_EQ(entry.server, expected[i].server);
      EXPECT_EQ(entry.modem_code, expected[i].modem_code);
      EXPECT_EQ(entry.level, 0);
      EXPECT_FALSE(entry.broken_route);
    }
  }

  // Every report appears as a console line and as a tree file line, in the same order.
  void ExpectReports(const std::vector<std::string>& reports) const {
    // RunOutput::Report makes each line once and sends it to both places, so one expected list
    // serves for both; just the line ends differ.
    EXPECT_EQ(memory.console.text, JoinLines(reports, "\n"));
    EXPECT_EQ(tree_file, JoinLines(reports, "\r\n"));
  }

  TreeFilePlatform memory;
  // Filled up to the point where the read stopped, even when it threw.
  NodeTable table;
  std::optional<Failure> failure;
  std::string tree_file;
};

// One list with the entries expected in table order and the report lines expected without their
// line ends.
struct ReadCase {
  std::string_view name;
  std::string node_list;
  std::vector<ReadEntry> entries;
  std::vector<std::string> reports;
};

// Covers accepted and rejected lines in reads that reach the end marker. Node 1 is the root, whose
// server column is not parsed, so 1E99 there does no harm. A missing server is reported ahead of
// other faults: node 7 listed again with server 0 gives "No Server listed", not a duplicate, and
// 1E4 without a server is not called out of range.
TEST(ReaderTest, ReadsNodeLinesUpToTheEndMarker) {
  // Short lines are cut, not refused: "    1" has node 1 in columns 2-5 and nothing in 60-65,
  // hence {?}. In the cut server case the line stops at column 73, so columns 71-74 yield just the
  // 3. In the last case CR LF LF is one line end, while in CR CR LF the first CR ends node 2's
  // line and the CR LF after it ends an empty line, read as node 0 without a server.
  const ReadCase cases[] = {
      {"only the end marker", "!EOF\r\n", {}, {}},
      {"end marker without CR", NodeLine("1", "") + "!EOF", {{1, 0, "{H}"}}, {}},
      {"end marker with more text",
       NodeLine("1", "") + "!EOFxyz\r\n" + NodeLine("5", "") + "garbage",
       {{1, 0, "{H}"}},
       {}},
      {"fields, modem codes and line order",
       NodeLine("1", "1E99", "HST") + NodeLine("27", "1", "HST/DS") + NodeLine("0", "27", "") +
           NodeLine("-12", "&H1B", "V32") + NodeLine("9999", "-5", "hst") + "!EOF\r\n",
       {{1, 0, "{H}"}, {27, 1, "{D}"}, {0, 27, "{?}"}, {-12, 27, "{V}"}, {9999, -5, "{?}"}},
       {}},
      {"empty line", "\r\n!EOF\r\n", {}, {"<Error> Node    0: No Server listed"}},
      {"short lines",
       std::string(" 12") + "\r\n" + std::string(59, ' ').replace(1, 4, "  13") + "HST\r\n" +
           "    1\r\n" + "!EOF\r\n",
       {{1, 0, "{?}"}},
       {"<Error> Node   12: No Server listed", "<Error> Node   13: No Server listed"}},
      {"server column cut by the line end",
       NodeLine("8", "").substr(0, 72) + "3\r\n!EOF\r\n",
       {{8, 3, "{H}"}},
       {}},
      {"end marker lookalikes are node lines",
       "!eof\r\n !EOF\r\n" + NodeLine("1", "") + "!EOF\r\n",
       {{1, 0, "{H}"}},
       {"<Error> Node    0: No Server listed", "<Error> Node    0: No Server listed"}},
      {"three lines of node 7",
       NodeLine("1", "") + NodeLine("7", "1", "V32") + NodeLine("7", "1", "HST") +
           NodeLine("7", "3", "2400") + "!EOF\r\n",
       {{1, 0, "{H}"}, {7, 1, "{V}"}},
       {"<Error> Node    7: Duplicated in the BBSLIST",
        "<Error> Node    7: Duplicated in the BBSLIST"}},
      {"second root line",
       NodeLine("1", "") + NodeLine("1", "4") + "!EOF\r\n",
       {{1, 0, "{H}"}},
       {"<Error> Node    1: Duplicated in the BBSLIST"}},
      {"held number without server",
       NodeLine("7", "1") + NodeLine("7", "0") + "!EOF\r\n",
       {{7, 1, "{H}"}},
       {"<Error> Node    7: No Server listed"}},
      {"node 0 with a server, twice",
       NodeLine("0", "1", "1200") + NodeLine("0", "2") + "!EOF\r\n",
       {{0, 1, "{1}"}},
       {"<Error> Node    0: Duplicated in the BBSLIST"}},
      {"node numbers beyond four positions",
       NodeLine("1E4", "1") + NodeLine("-1E3", "1") + NodeLine("1E4", "") + "!EOF\r\n",
       {},
       {"<Error> Node %10000 : Node number out of range",
        "<Error> Node %-1000 : Node number out of range",
        "<Error> Node %10000 : No Server listed"}},
      {"rejected line leaves its slot to the next",
       NodeLine("1", "") + NodeLine("5", "") + NodeLine("6", "1", "CmpCom") + "!EOF\r\n",
       {{1, 0, "{H}"}, {6, 1, "{C}"}},
       {"<Error> Node    5: No Server listed"}},
      {"CR LF LF ends one line, CR CR LF gives an empty line",
       NodeLine("1", "") + "\n" + NodeLine("2", "1").substr(0, 74) + "\r\r\n!EOF\r\n",
       {{1, 0, "{H}"}, {2, 1, "{H}"}},
       {"<Error> Node    0: No Server listed"}},
  };
  for (const ReadCase& read : cases) {
    SCOPED_TRACE(read.name);
    ReaderRun run(read.node_list);
    // The reason is read only when the assertion fails, which is just when there is a failure to
    // read it from.
    ASSERT_FALSE(run.failure.has_value()) << run.failure->reason();
    run.ExpectEntries(read.entries);
    run.ExpectReports(read.reports);
  }
}

// Every node line counts, whether its entry joins the table or is reported, and each entry
// carries the number of its line; the end marker line and what follows it do not count.
TEST(ReaderTest, CountsTheNodeLinesAndNumbersTheirEntries) {
  // The list has five node lines: node 1 accepted, node 5 without a server, an empty line, node 6
  // accepted and node 6 again. Node 7 stands behind the end marker and must leave no trace.
  TreeFilePlatform memory;
  memory.file_system.files["bbslist.net"] = NodeLine("1", "") + NodeLine("5", "") + "\r\n" +
                                            NodeLine("6", "1") + NodeLine("6", "1") + "!EOF\r\n" +
                                            NodeLine("7", "1");
  InputFile file = memory.files.OpenForReading("bbslist.net", Site::kOpenNodeList);
  std::vector<KeptReport> kept;
  // Passes each report on to the normal output and then keeps it with its entry, which is how the
  // line numbers of rejected lines can be seen here.
  KeepingReporter reporter(memory.output, kept);
  NodeTable table;
  EXPECT_EQ(ReadNodeList(file, reporter, table, Keep::kCountsOnly).count, 5);
  ASSERT_EQ(table.count(), 2);
  EXPECT_EQ(table.at(1).line_number, 1);
  EXPECT_EQ(table.at(2).line_number, 4);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].entry.line_number, 2);
  EXPECT_EQ(kept[0].entry.node_number, 5);
  EXPECT_EQ(kept[1].entry.line_number, 3);
  EXPECT_EQ(kept[1].entry.node_number, 0);
  EXPECT_EQ(kept[2].entry.line_number, 5);
  // Compares the whole report, so the fields not named here must hold their defaults. File line
  // and line number are both 5 because no line of this list is split.
  EXPECT_EQ(
      kept[2].report,
      (NodeReport{
          .kind = ReportKind::kDuplicate, .node_number = 6, .line_number = 5, .file_line = 5}));
}

// A line longer than the reader takes is read as several node lines, which all start on that
// one line of the file: the lines after it have a file line below their position in the list.
TEST(ReaderTest, EntriesCarryTheLineOfTheFileTheyStartOn) {
  TreeFilePlatform memory;
  // 259 characters, expected to come out as two node lines. Both are blank in columns 71-74, so
  // both are reported for want of a server.
  const std::string long_line = std::string(255, ' ') + std::string(3, ' ') + "2" + "\r\n";
  memory.file_system.files["bbslist.net"] =
      NodeLine("1", "") + long_line + NodeLine("6", "1") + "!EOF\r\n";
  InputFile file = memory.files.OpenForReading("bbslist.net", Site::kOpenNodeList);
  std::vector<KeptReport> kept;
  KeepingReporter reporter(memory.output, kept);
  NodeTable table;
  // Root, two pieces of the long line, and node 6 make four node lines from three lines of the
  // file.
  EXPECT_EQ(ReadNodeList(file, reporter, table, Keep::kCountsOnly).count, 4);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].entry.line_number, 2);
  EXPECT_EQ(kept[0].report.file_line, 2);
  EXPECT_EQ(kept[1].entry.line_number, 3);
  EXPECT_EQ(kept[1].report.file_line, 2);
  ASSERT_EQ(table.count(), 2);
  EXPECT_EQ(table.at(2).line_number, 4);
  EXPECT_EQ(table.at(2).file_line, 3);
}

// The texts are the node lines as read: every one, reported or not, without its line end,
// bytes from 0x80 up unchanged, and nothing from the end marker line on.
TEST(ReaderTest, KeepsTheTextOfEveryNodeLineWhenAsked) {
  // Drops the two characters CR LF that NodeLine puts at the end.
  const auto without_line_end = [](std::string line) {
    line.resize(line.size() - 2);
    return line;
  };
  const std::string root = without_line_end(NodeLine("1", ""));
  // The extra bytes come after the server column, so the entry is still accepted. They include
  // markup characters, which must be kept as they are and not escaped at this stage.
  const std::string with_glyph = without_line_end(NodeLine("6", "1")) + "\xC4<&>";
  TreeFilePlatform memory;
  memory.file_system.files["bbslist.net"] =
      root + "\r\n\r\n" + with_glyph + "\r\n!EOF\r\n" + NodeLine("7", "1");
  InputFile file = memory.files.OpenForReading("bbslist.net", Site::kOpenNodeList);
  NodeTable table;
  const NodeLines lines = ReadNodeList(file, memory.output, table, Keep::kReportsAndLines);
  EXPECT_EQ(lines.count, 3);
  // The empty line keeps its place as an empty string; without it the text of line N would no
  // longer be at N - 1.
  EXPECT_EQ(lines.texts, (std::vector<std::string>{root, "", with_glyph}));
}

// One list that ends in a Failure, with what must already be in the table and in the output by
// then.
struct FailureCase {
  std::string_view name;
  std::string node_list;
  ErrorNumber error_number;
  Site site;
  std::string_view reason;
  std::vector<ReadEntry> entries;  // held when the failure struck
  std::vector<std::string> reports;
};

constexpr std::string_view kPastTheEnd = "bbslist.net: read past the end of the file";
// ThrowPastEnd picks this text instead of the plain one when the file has LF line ends only.
constexpr std::string_view kLineFeedEndsOnly =
    "bbslist.net: no end marker line; this file has LF line ends only, and lines must end in CR "
    "or CR LF";

// Each line is handled before the next is read, so whatever came before the failing line stays.
// The site tells the two past-the-end cases apart: kReadFirstNodeLine when not even one line was
// there, kReadNextNodeLine afterwards.
TEST(ReaderTest, StopsAtTheFailingStepKeepingEarlierReports) {
  // Ctrl-Z ends the text, so an end marker behind it is not found. With LF alone the root line and
  // "!EOF" form one long line; its fields lie before the LF, so node 1 is still accepted and the
  // next read fails. 1E5 is 100000, too large for a 16-bit number, and stops the read, whereas the
  // 10000 of 1E4 fits and is merely reported as out of range.
  const FailureCase cases[] = {
      {"empty file", "", ErrorNumber::kInputPastEnd, Site::kReadFirstNodeLine, kPastTheEnd, {}, {}},
      {"Ctrl-Z first",
       "\x1a!EOF\r\n",
       ErrorNumber::kInputPastEnd,
       Site::kReadFirstNodeLine,
       kPastTheEnd,
       {},
       {}},
      {"no end marker",
       NodeLine("1", "") + NodeLine("5", ""),
       ErrorNumber::kInputPastEnd,
       Site::kReadNextNodeLine,
       kPastTheEnd,
       {{1, 0, "{H}"}},
       {"<Error> Node    5: No Server listed"}},
      {"Ctrl-Z before the end marker",
       NodeLine("1", "") + "\x1a!EOF\r\n",
       ErrorNumber::kInputPastEnd,
       Site::kReadNextNodeLine,
       kPastTheEnd,
       {{1, 0, "{H}"}},
       {}},
      {"lines ended by LF alone run together",
       NodeLine("1", "").substr(0, 74) + "\n" + "!EOF\n",
       ErrorNumber::kInputPastEnd,
       Site::kReadNextNodeLine,
       kLineFeedEndsOnly,
       {{1, 0, "{H}"}},
       {}},
      {"node number overflow",
       NodeLine("7", "") + NodeLine("1E5", "1") + "!EOF\r\n",
       ErrorNumber::kOverflow,
       Site::kNodeNumberField,
       "number out of range: \" 1E5\"",
       {},
       {"<Error> Node    7: No Server listed"}},
      {"server overflow",
       NodeLine("1", "") + NodeLine("5", "1E5") + "!EOF\r\n",
       ErrorNumber::kOverflow,
       Site::kServerField,
       "number out of range: \" 1E5\"",
       {{1, 0, "{H}"}},
       {}},
  };
  for (const FailureCase& failing : cases) {
    SCOPED_TRACE(failing.name);
    ReaderRun run(failing.node_list);
    ASSERT_TRUE(run.failure.has_value());
    EXPECT_EQ(run.failure->error_number(), failing.error_number);
    EXPECT_EQ(run.failure->site(), failing.site);
    EXPECT_EQ(run.failure->reason(), failing.reason);
    run.ExpectEntries(failing.entries);
    run.ExpectReports(failing.reports);
  }
}

// Another process that rewrites the list or adds to it while it is read, even behind the end
// marker line, ends the reading once it is done: the lines may have come from two versions.
TEST(ReaderTest, AListThatChangesWhileItIsReadFails) {
  // The change is checked for after the end marker line, so the read goes through the old text
  // first and throws at the end.
  const std::string list = NodeLine("1", "") + NodeLine("2", "1") + NodeLine("5", "") + "!EOF\r\n";
  // Differs from the list in one digit, node 3 for node 2, so the size gives no hint of the
  // change.
  const std::string same_size =
      NodeLine("1", "") + NodeLine("3", "1") + NodeLine("5", "") + "!EOF\r\n";
  struct ChangeCase {
    std::string_view name;
    std::string changed;
    ModificationTime modification_time = ModificationTime::kMoves;
  };
  const ChangeCase cases[] = {
      {"a line added behind the end marker", list + "notes\r\n"},
      {"rewritten in place with the same size", same_size},
      {"same size, modification time set back", same_size, ModificationTime::kSetBack},
      {"cut short", NodeLine("1", "")},
  };
  for (const ChangeCase& change : cases) {
    SCOPED_TRACE(change.name);
    ReaderRun run(list, change.changed, change.modification_time);
    ASSERT_TRUE(run.failure.has_value());
    EXPECT_EQ(run.failure->error_number(), ErrorNumber::kDeviceIoError);
    EXPECT_EQ(run.failure->site(), Site::kNodeListChanged);
    EXPECT_EQ(run.failure->reason(), "bbslist.net: changed while it was read; run again");
    // Node 2, not 3: the entries come from the text as it was before the change, and stay in the
    // table although the read failed.
    run.ExpectEntries({{1, 0, "{H}"}, {2, 1, "{H}"}});
    run.ExpectReports({"<Error> Node    5: No Server listed"});
  }
}

// Node 1 and nodes 2 to 1000, each connected to node 1.
std::string ThousandNodeLines() {
  std::string lines = NodeLine("1", "");
  // Distinct numbers, each with a server, so that no line is rejected and every one takes a slot.
  for (int number = 2; number <= 1000; ++number) lines += NodeLine(std::to_string(number), "1");
  return lines;
}

// The end marker line is recognised before the room check, so a full table does not stop a list
// that ends right there.
TEST(ReaderTest, AThousandEntriesFitExactly) {
  ReaderRun run(ThousandNodeLines() + "!EOF\r\n");
  ASSERT_FALSE(run.failure.has_value()) << run.failure->reason();
  ASSERT_EQ(run.table.count(), 1000);
  EXPECT_EQ(run.table.at(1000).node_number, 1000);
  // Nodes were listed in order from 1, so the position equals the node number.
  EXPECT_EQ(run.table.IndexOf(1000), 1000);
  run.ExpectReports({});
}

// HandleNodeLine checks for room before it parses anything. If parsing came first, " 1E5" would
// fail with kOverflow at kNodeNumberField instead of kIndexOutOfRange at kAddEntry.
TEST(ReaderTest, LineAfterAThousandEntriesFailsBeforeItIsRead) {
  const std::string_view extra_lines[] = {
      "\r\n",         // would be rejected for its missing server
      "    5  \r\n",  // would be rejected as a duplicate
      " 1E5\r\n",     // would overflow
  };
  for (const std::string_view extra : extra_lines) {
    SCOPED_TRACE(std::string(extra));
    ReaderRun run(ThousandNodeLines() + std::string(extra) + "!EOF\r\n");
    ASSERT_TRUE(run.failure.has_value());
    EXPECT_EQ(run.failure->error_number(), ErrorNumber::kIndexOutOfRange);
    EXPECT_EQ(run.failure->site(), Site::kAddEntry);
    EXPECT_EQ(run.failure->reason(), "bbslist.net: more than 1000 node entries");
    EXPECT_EQ(run.table.count(), 1000);
    // No report either: the extra line was not validated.
    run.ExpectReports({});
  }
}

// The reviews and the documents keep every node line, so they take kMaxKeptNodeLines of them at
// most, whatever the lines are; the draw run keeps none and takes any number of rejected lines.
TEST(ReaderTest, KeptTextsEndTheReadPastTheirLimit) {
  // Each call has its own platform and table; the result owns its texts as strings, so it outlives
  // both.
  const auto read = [](std::int64_t node_lines, Keep keep) {
    TreeFilePlatform memory;
    // Empty lines: node 0 without a server, each rejected, the cheapest to read and keep.
    memory.file_system.files["bbslist.net"] =
        std::string(static_cast<std::size_t>(node_lines), '\r') + "!EOF\r\n";
    InputFile file = memory.files.OpenForReading("bbslist.net", Site::kOpenNodeList);
    NodeTable table;
    return ReadNodeList(file, memory.output, table, keep);
  };
  const NodeLines at_limit = read(kMaxKeptNodeLines, Keep::kReportsAndLines);
  EXPECT_EQ(at_limit.count, kMaxKeptNodeLines);
  EXPECT_EQ(at_limit.texts.size(), static_cast<std::size_t>(kMaxKeptNodeLines));

  ExpectFailure([&] { read(kMaxKeptNodeLines + 1, Keep::kReportsAndLines); },
                ErrorNumber::kIndexOutOfRange, Site::kNodeListTooLong,
                "bbslist.net: more than 50000 node lines; the reviews and documents read at "
                "most 50000");

  // The same list that failed above, now without keeping texts: it is counted to its end, and no
  // text is stored.
  const NodeLines past_limit = read(kMaxKeptNodeLines + 1, Keep::kCountsOnly);
  EXPECT_EQ(past_limit.count, kMaxKeptNodeLines + 1);
  EXPECT_TRUE(past_limit.texts.empty());
}

// The line past the limit fails before it is handled: the reports of the lines before it are
// made, its own is not.
TEST(ReaderTest, LinePastTheKeptLimitIsNotReported) {
  TreeFilePlatform memory;
  // The line past the limit is node 5 without a server, which would be reported under its own
  // number if it were handled; the lines before it all report node 0.
  memory.file_system.files["bbslist.net"] =
      std::string(static_cast<std::size_t>(kMaxKeptNodeLines), '\r') + NodeLine("5", "") +
      "!EOF\r\n";
  InputFile file = memory.files.OpenForReading("bbslist.net", Site::kOpenNodeList);
  NodeTable table;
  EXPECT_THROW(ReadNodeList(file, memory.output, table, Keep::kReportsAndLines), Failure);
  const std::string console = memory.console.text;
  // One console line per report, so the newlines count the reports.
  EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), kMaxKeptNodeLines);
  EXPECT_EQ(console.find("Node    5"), std::string::npos);
}

// A line, a 1-based column range with both ends included, and the part of it that the line really
// has.
struct ColumnsCase {
  std::string_view line;
  std::size_t first;
  std::size_t last;
  std::string_view columns;
};

// Columns 2 to 5 of "abcdef" are the four characters from offset 1, "bcde"; "abc" has just two of
// them. A range that starts past the end, such as 6-8 of the five characters "abcde", gives empty
// text, which is why short node lines read as having blank fields.
TEST(ColumnsTest, ClipsToTheLine) {
  const ColumnsCase cases[] = {
      {"abcdef", 2, 5, "bcde"}, {"abcdef", 1, 1, "a"}, {"abc", 2, 5, "bc"}, {"a", 2, 5, ""},
      {"", 1, 4, ""},           {"abcde", 5, 8, "e"},  {"abcde", 6, 8, ""},
  };
  for (const ColumnsCase& column : cases) {
    EXPECT_EQ(Columns(column.line, column.first, column.last), column.columns)
        << "|" << column.line << "| " << column.first << "-" << column.last;
  }
}

}  // namespace
}  // namespace net_tree
