/*
 * Feeds argument lists to AnswerCommandLine and checks the exit status, the exact text on the
 * output and error sinks and, when the job is to run, the resulting RunOptions. The option tests
 * are tables of CommandLineCase rows that ExpectAnswers takes one by one, each with its own sinks,
 * so no row depends on another. Small builder functions start from default RunOptions and set just
 * what the arguments should change. The refusal test puts an error number into the output sink
 * instead, and the last two tests read HelpText() directly.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "driver/error_messages.h"
#include "net_tree_version.h"
#include "platform/testing/memory_platform.h"

namespace net_tree {
namespace {

// Fills the status column when no exit status is expected. ExpectAnswers turns an unset
// exit_status into this value, so it must differ from each status the tables expect; those are 0
// and 2, and -1 is neither.
constexpr int kRuns = -1;
// Second line of each usage error. As a plain character pointer it can be appended to a
// std::string with +, which UsageMessage does; kVersion is a string_view and has to be made a
// std::string first.
constexpr const char* kHint = "Try 'net_tree --help' for more information.\n";
// The version, the copyright holder and the licence, in the shape packagers' tools expect. The
// version is the build's own, so that the tests pass unchanged at another version.
constexpr std::string_view kVersion =
    "net_tree " NET_TREE_VERSION
    "\n"
    "Copyright (C) 2026 The net_tree authors.\n"
    "License MIT: MIT License <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Builds the whole expected error text, so a row gives the complaint without program name or
// newline. "invalid option -- 'x'" becomes "net_tree: invalid option -- 'x'", a newline and the
// hint line. Because the comparison is exact, a second complaint on the error sink would fail the
// row.
std::string UsageMessage(const std::string& complaint) {
  return "net_tree: " + complaint + "\n" + kHint;
}

// One row of a table, filled by position, so the order of the members matters to all the tables. A
// row that expects a status leaves out the run, which is then not compared.
struct CommandLineCase {
  std::vector<std::string> arguments;
  int status;  // kRuns: the job is to run
  std::string out;
  std::string err;
  // A kRuns row that leaves this out expects default options: the row for "--" alone says that
  // ending the options changes nothing.
  RunOptions run = {};  // for kRuns
};

// The braces fill RunOptions by position, directories first and mode second, so reordering those
// members means changing this builder and the ones like it. The members not named keep their
// defaults.
RunOptions InDirectories(std::vector<std::string> directories, RunMode mode = RunMode::kDraw) {
  return {std::move(directories), mode};
}

// The empty inner braces are the directory list: the mode is expected to change without any
// directory being entered.
RunOptions InMode(RunMode mode) { return {{}, mode}; }

// A review in the format of that name, text for none.
RunOptions Reviewing(RunMode mode, std::string_view format, std::string old_list = "",
                     std::int16_t node_number = 0) {
  // Assigned by name rather than by position, since the fields set here need not be neighbours in
  // RunOptions. A row passes "" for the old list or 0 for the node number where its mode has no
  // use for them.
  RunOptions run;
  run.mode = mode;
  // Null means text output. DocumentFormatNamed also returns null for a name it does not know, so
  // a misspelt name in a row would quietly expect a text run. For a known name it returns the same
  // table entry each time, which lets the expected pointer match the one from the command line.
  run.format = format.empty() ? nullptr : DocumentFormatNamed(format);
  run.old_list = std::move(old_list);
  run.node_number = node_number;
  return run;
}

// A document run in the format of that name.
RunOptions InFormat(std::string_view name, std::vector<std::string> directories = {}) {
  // The third position is the format. A document run has a mode of its own, kDocument, whereas a
  // check with a format stays kCheck, as CheckingInFormat expects.
  return {std::move(directories), RunMode::kDocument, DocumentFormatNamed(name)};
}

// A check that writes its document in the format of that name.
RunOptions CheckingInFormat(std::string_view name, std::vector<std::string> directories = {}) {
  return {std::move(directories), RunMode::kCheck, DocumentFormatNamed(name)};
}

// Takes its options by value and returns the changed copy, so it can wrap another builder:
// WithoutListing(InFormat("json")) is a JSON run with the one flag cleared.
RunOptions WithoutListing(RunOptions run) {
  run.with_listing = false;
  return run;
}

// Wraps another builder in the same way; the flag is off by default and is expected on only where
// the arguments ask for it.
RunOptions WithDotNames(RunOptions run) {
  run.dot_names = true;
  return run;
}

// Quotes each argument so that empty ones and spaces show in a failure message: {"--node", "5"}
// gives [ '--node' '5' ], a single empty argument gives [ '' ], and no arguments give [ ].
std::string Shown(const std::vector<std::string>& arguments) {
  std::string text = "[";
  for (const std::string& argument : arguments) text += " '" + argument + "'";
  return text + " ]";
}

// Runs each row through the real parser. The EXPECT macros do not stop at a failure, so one run of
// the test reports all the rows that are wrong, and all the parts of a row that are.
void ExpectAnswers(std::span<const CommandLineCase> cases) {
  for (const CommandLineCase& c : cases) {
    // The rows share the same checks below, so without this trace a failure would not tell which
    // argument list caused it.
    SCOPED_TRACE(Shown(c.arguments));
    // New sinks for each row: text left from an earlier row would otherwise count as output of
    // this one.
    StringSink out;
    StringSink err;
    const CommandLineAnswer answer = AnswerCommandLine(c.arguments, out, err);
    // An answer that runs gives kRuns here, so one comparison catches both a wrong status and a
    // run where an error was expected, or the reverse.
    EXPECT_EQ(answer.exit_status.value_or(kRuns), c.status);
    EXPECT_EQ(out.text, c.out);
    EXPECT_EQ(err.text, c.err);
    // The options are compared only when there is a run to make. If a status came back where a run
    // was expected, the status check above has already failed the row.
    if (!answer.exit_status) {
      EXPECT_EQ(answer.run, c.run);
    }
  }
}

TEST(CommandLine, EachArgumentListGivesItsStatusAndMessages) {
  // The expected help is whatever HelpText() returns, so rewording it does not break these rows;
  // they check that it is printed whole and alone. Its content is checked by the HelpTextTest
  // tests further down.
  const std::string help = HelpText();
  const std::string version(kVersion);
  // Covers getopt_long's rules for options without arguments. "--he" and "--vers" work as unique
  // beginnings, but "--helpme" is longer than the option and "--HELP" differs in case, so both are
  // unknown. In "-hx" the h is read first, yet the x still makes it a usage error. After "--",
  // "--help" is an ordinary argument, which a run without a review refuses.
  const CommandLineCase cases[] = {
      {{}, kRuns, "", ""},
      {{"--"}, kRuns, "", ""},
      {{"--help"}, 0, help, ""},
      {{"-h"}, 0, help, ""},
      {{"--he"}, 0, help, ""},
      {{"-hh"}, 0, help, ""},
      {{"--version"}, 0, version, ""},
      {{"--vers"}, 0, version, ""},
      {{"--help", "--version"}, 0, help, ""},
      {{"--version", "-h"}, 0, version, ""},
      {{"--bogus"}, 2, "", UsageMessage("unrecognized option '--bogus'")},
      {{"--bogus=1"}, 2, "", UsageMessage("unrecognized option '--bogus=1'")},
      {{"--HELP"}, 2, "", UsageMessage("unrecognized option '--HELP'")},
      {{"--helpme"}, 2, "", UsageMessage("unrecognized option '--helpme'")},
      {{"-x"}, 2, "", UsageMessage("invalid option -- 'x'")},
      {{"-hx"}, 2, "", UsageMessage("invalid option -- 'x'")},
      {{"-V"}, 2, "", UsageMessage("invalid option -- 'V'")},
      {{"--help=yes"}, 2, "", UsageMessage("option '--help' doesn't allow an argument")},
      {{"--vers=2"}, 2, "", UsageMessage("option '--version' doesn't allow an argument")},
      {{"otherlist.net"}, 2, "", UsageMessage("unexpected argument 'otherlist.net'")},
      {{"-"}, 2, "", UsageMessage("unexpected argument '-'")},
      {{""}, 2, "", UsageMessage("unexpected argument ''")},
      {{"--", "--help"}, 2, "", UsageMessage("unexpected argument '--help'")},
      // Any fault makes a usage error, even after --help; the first one met is named.
      {{"--help", "otherlist.net"}, 2, "", UsageMessage("unexpected argument 'otherlist.net'")},
      {{"--version", "--bogus"}, 2, "", UsageMessage("unrecognized option '--bogus'")},
      {{"otherlist.net", "--bogus"}, 2, "", UsageMessage("unexpected argument 'otherlist.net'")},
      {{"--bogus", "-x", "a"}, 2, "", UsageMessage("unrecognized option '--bogus'")},
  };
  ExpectAnswers(cases);
}

TEST(CommandLine, RunOptionsAndTheirUsageErrors) {
  const std::string help = HelpText();
  // Option names may be shortened, as in "--form=dot", but their values may not: "--format=j" is
  // refused. A repeated format or node number takes its last value, so "--node=7 --node=8" looks
  // up 8. Node numbers may be signed and must fit 16 bits, hence the refusal of 32768, one above
  // the largest. Whether --dot-names has its digraph is judged on the last format given, so it may
  // come before "--format=dot" but not be followed by "--format=html". Two clashing modes are
  // named in the order they were given.
  const CommandLineCase cases[] = {
      {{"-C", "lists"}, kRuns, "", "", InDirectories({"lists"})},
      {{"-Clists"}, kRuns, "", "", InDirectories({"lists"})},
      {{"--directory=lists"}, kRuns, "", "", InDirectories({"lists"})},
      {{"--directory", "lists"}, kRuns, "", "", InDirectories({"lists"})},
      {{"--dir=lists"}, kRuns, "", "", InDirectories({"lists"})},
      // Each directory is entered from the one before, in the order given.
      {{"-C", "a", "--directory=b", "-C", "/c"}, kRuns, "", "", InDirectories({"a", "b", "/c"})},
      // The argument of -C is whatever follows it, even what looks like an option.
      {{"-C", "--check"}, kRuns, "", "", InDirectories({"--check"})},
      {{"--check"}, kRuns, "", "", InMode(RunMode::kCheck)},
      {{"--che"}, kRuns, "", "", InMode(RunMode::kCheck)},
      {{"--check", "--check"}, kRuns, "", "", InMode(RunMode::kCheck)},
      {{"--format=json"}, kRuns, "", "", InFormat("json")},
      {{"--format", "dot"}, kRuns, "", "", InFormat("dot")},
      {{"--form=dot"}, kRuns, "", "", InFormat("dot")},
      {{"--format=json", "--format=dot"}, kRuns, "", "", InFormat("dot")},
      {{"--check", "-C", "x"}, kRuns, "", "", InDirectories({"x"}, RunMode::kCheck)},
      {{"-C", "x", "--format=json"}, kRuns, "", "", InFormat("json", {"x"})},
      {{"--format=html"}, kRuns, "", "", InFormat("html")},
      // The check writes the page of html in place of its reports and summary, whichever
      // option comes first; the last format given counts.
      {{"--check", "--format=html"}, kRuns, "", "", CheckingInFormat("html")},
      {{"--format=html", "--check"}, kRuns, "", "", CheckingInFormat("html")},
      {{"--format=dot", "--format=html", "--check"}, kRuns, "", "", CheckingInFormat("html")},
      {{"-C", "x", "--format=html", "--check"}, kRuns, "", "", CheckingInFormat("html", {"x"})},
      {{"--check", "--help"}, 0, help, ""},
      {{"-C", "x", "--version"}, 0, std::string(kVersion), ""},
      {{"-C"}, 2, "", UsageMessage("option requires an argument -- 'C'")},
      {{"--directory"}, 2, "", UsageMessage("option '--directory' requires an argument")},
      {{"--format"}, 2, "", UsageMessage("option '--format' requires an argument")},
      {{"--check=yes"}, 2, "", UsageMessage("option '--check' doesn't allow an argument")},
      {{"--format=xml"},
       2,
       "",
       UsageMessage("invalid argument 'xml' for '--format' (json or dot or html)")},
      {{"--format="},
       2,
       "",
       UsageMessage("invalid argument '' for '--format' (json or dot or html)")},
      {{"--format=JSON"},
       2,
       "",
       UsageMessage("invalid argument 'JSON' for '--format' (json or dot or html)")},
      {{"--format=j"},
       2,
       "",
       UsageMessage("invalid argument 'j' for '--format' (json or dot or html)")},
      // The reviews take the formats that have a writer for them, in either order.
      {{"--check", "--format=json"}, kRuns, "", "", Reviewing(RunMode::kCheck, "json")},
      {{"--format=dot", "--check"}, kRuns, "", "", Reviewing(RunMode::kCheck, "dot")},
      {{"--check", "--format=html", "--format=json"},
       kRuns,
       "",
       "",
       Reviewing(RunMode::kCheck, "json")},
      {{"--diff=old.net"}, kRuns, "", "", Reviewing(RunMode::kDiff, "", "old.net")},
      {{"--diff", "-"}, kRuns, "", "", Reviewing(RunMode::kDiff, "", "-")},
      {{"--format=json", "--diff=-"}, kRuns, "", "", Reviewing(RunMode::kDiff, "json", "-")},
      {{"--diff=old.net", "--format=html"},
       kRuns,
       "",
       "",
       Reviewing(RunMode::kDiff, "html", "old.net")},
      {{"--node=5211"}, kRuns, "", "", Reviewing(RunMode::kNode, "", "", 5211)},
      {{"--node", "-999"}, kRuns, "", "", Reviewing(RunMode::kNode, "", "", -999)},
      {{"--node=+7", "--format=json"}, kRuns, "", "", Reviewing(RunMode::kNode, "json", "", 7)},
      {{"--node=7", "--node=8"}, kRuns, "", "", Reviewing(RunMode::kNode, "", "", 8)},
      // --no-listing goes with any mode; the runs that show no listing are as without it.
      {{"--no-listing"}, kRuns, "", "", WithoutListing(InMode(RunMode::kDraw))},
      {{"--no-l", "--format=json"}, kRuns, "", "", WithoutListing(InFormat("json"))},
      {{"--diff=old.net", "--no-listing"},
       kRuns,
       "",
       "",
       WithoutListing(Reviewing(RunMode::kDiff, "", "old.net"))},
      {{"--no-listing=yes"},
       2,
       "",
       UsageMessage("option '--no-listing' doesn't allow an argument")},
      // --dot-names needs the digraph, in a run or a check, and the listings.
      {{"--dot-names", "--format=dot"}, kRuns, "", "", WithDotNames(InFormat("dot"))},
      {{"--format=dot", "--dot"}, kRuns, "", "", WithDotNames(InFormat("dot"))},
      {{"--check", "--format=dot", "--dot-names"},
       kRuns,
       "",
       "",
       WithDotNames(Reviewing(RunMode::kCheck, "dot"))},
      {{"--dot-names"}, 2, "", UsageMessage("'--dot-names' needs '--format=dot'")},
      {{"--dot-names", "--format=json"}, 2, "", UsageMessage("'--dot-names' needs '--format=dot'")},
      {{"--format=dot", "--dot-names", "--format=html"},
       2,
       "",
       UsageMessage("'--dot-names' needs '--format=dot'")},
      {{"--dot-names", "--no-listing", "--format=dot"},
       2,
       "",
       UsageMessage("'--dot-names' and '--no-listing' exclude each other")},
      {{"--diff=old.net", "--node=5"},
       2,
       "",
       UsageMessage("'--diff' and '--node' exclude each other")},
      {{"--node=5", "--check"}, 2, "", UsageMessage("'--node' and '--check' exclude each other")},
      {{"--diff=old.net", "--format=dot"},
       2,
       "",
       UsageMessage("'--diff' does not take '--format=dot'")},
      {{"--format=dot", "--node=5"}, 2, "", UsageMessage("'--node' does not take '--format=dot'")},
      {{"--node=5", "--format=html"},
       2,
       "",
       UsageMessage("'--node' does not take '--format=html'")},
      {{"--node=5a"}, 2, "", UsageMessage("invalid argument '5a' for '--node' (a node number)")},
      {{"--node="}, 2, "", UsageMessage("invalid argument '' for '--node' (a node number)")},
      {{"--node=32768"},
       2,
       "",
       UsageMessage("invalid argument '32768' for '--node' (a node number)")},
      {{"--diff="},
       2,
       "",
       UsageMessage("invalid argument '' for '--diff' (a node list, or - for standard input)")},
      {{"--diff"}, 2, "", UsageMessage("option '--diff' requires an argument")},
      // The first fault met is named, and a fault wins over --help.
      {{"--format=xml", "--check"},
       2,
       "",
       UsageMessage("invalid argument 'xml' for '--format' (json or dot or html)")},
      {{"--help", "--format=xml"},
       2,
       "",
       UsageMessage("invalid argument 'xml' for '--format' (json or dot or html)")},
  };
  // Rows that expect a usage error also expect an empty output sink, so in the row where --help
  // comes before a bad format, help text printed too early would fail the test.
  ExpectAnswers(cases);
}

// A run whose node tables take `capacity` entries.
RunOptions WithCapacity(std::int16_t capacity, RunMode mode = RunMode::kDraw) {
  // Sets the capacity on otherwise default options. The accepted upper limit, 10999, fits the
  // 16-bit type, so no expected value here is cut short.
  RunOptions run;
  run.mode = mode;
  run.capacity = capacity;
  return run;
}

// Repeats the refused argument exactly as given, including spaces: " 1500" must appear with its
// leading blank. The range is part of the expected text, so a change of either limit has to be
// made here as well as in the rows at the edges.
std::string CapacityRefused(std::string_view argument) {
  return UsageMessage("invalid argument '" + std::string(argument) +
                      "' for '--capacity' (a whole number from 1000 to 10999)");
}

TEST(CommandLine, CapacityTakesAWholeNumberFrom1000To10999) {
  // The rows sit on both sides of each limit: 999 and 1000, 10999 and 11000. "01001" must be read
  // as decimal 1001; read as octal it would be 513 and out of range. 40000 does not fit 16 bits
  // and must be refused, not wrapped to a negative number. "1e4" and "1500.0" name values inside
  // the range but are not written as whole numbers, so they are refused too.
  const CommandLineCase cases[] = {
      {{"--capacity=1000"}, kRuns, "", "", WithCapacity(1000)},
      {{"--capacity=1500"}, kRuns, "", "", WithCapacity(1500)},
      {{"--capacity", "10999"}, kRuns, "", "", WithCapacity(10999)},
      {{"--cap=+2000"}, kRuns, "", "", WithCapacity(2000)},
      {{"--capacity=01001"}, kRuns, "", "", WithCapacity(1001)},
      {{"--capacity=1500", "--capacity=3000"}, kRuns, "", "", WithCapacity(3000)},
      {{"--check", "--capacity=5000"}, kRuns, "", "", WithCapacity(5000, RunMode::kCheck)},
      {{"--capacity=999"}, 2, "", CapacityRefused("999")},
      {{"--capacity=11000"}, 2, "", CapacityRefused("11000")},
      {{"--capacity=0"}, 2, "", CapacityRefused("0")},
      {{"--capacity=-1500"}, 2, "", CapacityRefused("-1500")},
      {{"--capacity=40000"}, 2, "", CapacityRefused("40000")},
      {{"--capacity=1500.0"}, 2, "", CapacityRefused("1500.0")},
      {{"--capacity=1e4"}, 2, "", CapacityRefused("1e4")},
      {{"--capacity=1500x"}, 2, "", CapacityRefused("1500x")},
      {{"--capacity= 1500"}, 2, "", CapacityRefused(" 1500")},
      {{"--capacity=+"}, 2, "", CapacityRefused("+")},
      {{"--capacity="}, 2, "", CapacityRefused("")},
      {{"--capacity"}, 2, "", UsageMessage("option '--capacity' requires an argument")},
      // A refused capacity is named even before --help.
      {{"--capacity=12", "--help"}, 2, "", CapacityRefused("12")},
  };
  ExpectAnswers(cases);
}

// --encoding takes its two words, in any mode, the last one given deciding.
TEST(CommandLine, EncodingOfTheLists) {
  // Two expected runs with the same encoding but different modes, to show that --encoding leaves
  // the mode alone and --check leaves the encoding alone.
  RunOptions utf8_check = InMode(RunMode::kCheck);
  utf8_check.encoding = ListEncoding::kUtf8;
  RunOptions utf8_draw;
  utf8_draw.encoding = ListEncoding::kUtf8;
  // The cp437 row expects default options, which makes cp437 the encoding of a run that names
  // none. The words must match exactly: "utf8" without its hyphen is refused.
  const CommandLineCase cases[] = {
      {{"--encoding=cp437"}, kRuns, "", "", {}},
      {{"--encoding=utf-8"}, kRuns, "", "", utf8_draw},
      {{"--encoding=cp437", "--encoding", "utf-8", "--check"}, kRuns, "", "", utf8_check},
      {{"--encoding=utf8"},
       2,
       "",
       UsageMessage("invalid argument 'utf8' for '--encoding' (cp437 or utf-8)")},
      {{"--encoding"}, 2, "", UsageMessage("option '--encoding' requires an argument")},
  };
  ExpectAnswers(cases);
}

// A page's heading: whatever follows --title, with any mode; an empty one is refused.
TEST(CommandLine, TitleIsThePageHeading) {
  // Adds a title to the options another builder made; they come in by value, so the builder's
  // result is not shared between rows.
  const auto titled = [](RunOptions run, std::string title) {
    run.title = std::move(title);
    return run;
  };
  // The heading is kept as typed, so the angle brackets of "North <Net>" arrive unescaped in the
  // options. In the second row --title takes "--check" as its argument, so the expected run is a
  // plain html document and not a check. A title without any page format is accepted and simply
  // kept.
  const CommandLineCase cases[] = {
      {{"--title=North <Net>", "--format=html"},
       kRuns,
       "",
       "",
       titled(InFormat("html"), "North <Net>")},
      {{"--format=html", "--title", "--check"}, kRuns, "", "", titled(InFormat("html"), "--check")},
      {{"--tit=A", "--title=B", "--diff=old.net", "--format=html"},
       kRuns,
       "",
       "",
       titled(Reviewing(RunMode::kDiff, "html", "old.net"), "B")},
      {{"--title=T"}, kRuns, "", "", titled({}, "T")},
      {{"--title="},
       2,
       "",
       UsageMessage("invalid argument '' for '--title' (the heading of the page)")},
      {{"--title"}, 2, "", UsageMessage("option '--title' requires an argument")},
  };
  ExpectAnswers(cases);
}

// --charset takes its three words, the last one given deciding.
TEST(CommandLine, CharsetOfTheConsole) {
  // Expected options for the two words that change something; utf-8 needs none, since its row
  // expects the defaults.
  RunOptions ascii;
  ascii.charset = ConsoleCharset::kAscii;
  RunOptions cp437_check = InMode(RunMode::kCheck);
  cp437_check.charset = ConsoleCharset::kCp437;
  // The second row gives utf-8 and then ascii and expects ascii, so the earlier word must leave no
  // trace. The cp437 row pairs the charset with --check to show that the two options are
  // independent.
  const CommandLineCase cases[] = {
      {{"--charset=utf-8"}, kRuns, "", "", {}},
      {{"--charset=utf-8", "--charset", "ascii"}, kRuns, "", "", ascii},
      {{"--check", "--charset=cp437"}, kRuns, "", "", cp437_check},
      {{"--charset=latin1"},
       2,
       "",
       UsageMessage("invalid argument 'latin1' for '--charset' (utf-8, cp437 or ascii)")},
      {{"--charset"}, 2, "", UsageMessage("option '--charset' requires an argument")},
  };
  ExpectAnswers(cases);
}

// --color takes its three words, the last one given deciding.
TEST(CommandLine, ColorOfTheReviews) {
  // Both values differ from the default, auto, whose row expects default options. A parser that
  // ignored --color would pass the auto row but fail these.
  RunOptions never_check = InMode(RunMode::kCheck);
  never_check.color = ColorChoice::kNever;
  RunOptions always;
  always.color = ColorChoice::kAlways;
  // "never" followed by "always" must end as always. "yes" is refused, and the message lists the
  // three accepted words.
  const CommandLineCase cases[] = {
      {{"--color=auto"}, kRuns, "", "", {}},
      {{"--color=never", "--color", "always"}, kRuns, "", "", always},
      {{"--check", "--color=never"}, kRuns, "", "", never_check},
      {{"--color=yes"},
       2,
       "",
       UsageMessage("invalid argument 'yes' for '--color' (auto, always or never)")},
      {{"--color"}, 2, "", UsageMessage("option '--color' requires an argument")},
  };
  ExpectAnswers(cases);
}

// A review that reads `list` (its operand) under `label`.
RunOptions ReviewingList(RunMode mode, std::string list, std::string label = "",
                         std::string old_list = "") {
  // Keeps the list under review apart from the old list it is compared with. An empty list means
  // that no operand was given; an empty operand on the command line is a usage error, so the two
  // cannot be confused.
  RunOptions run;
  run.mode = mode;
  run.list = std::move(list);
  run.label = std::move(label);
  run.old_list = std::move(old_list);
  return run;
}

// Adds a format to a review that already has its lists. The name has to be one that
// DocumentFormatNamed knows, or the row would expect text output.
RunOptions InFormatOf(RunOptions run, std::string_view format) {
  run.format = DocumentFormatNamed(format);
  return run;
}

// The reviews take the list they read as an operand, the only one, wherever it stands; the
// draw run and the documents take none. --check with --diff is the check against OLD, whose
// document marks the new reports: JSON and the page take the marks, a graph has no place for
// them.
TEST(CommandLine, ReviewedListLabelAndTheCheckAgainstOld) {
  // ReviewingList has no parameter for a node number or for directories, so these two expected
  // runs are completed by hand.
  RunOptions node_in_input = ReviewingList(RunMode::kNode, "-", "staged");
  node_in_input.node_number = 5;
  RunOptions in_directory = ReviewingList(RunMode::kCheck, "b.net");
  in_directory.directories = {"x"};
  // Once --check is given, the mode stays kCheck and --diff only supplies the old list, in either
  // order. "--" lets a list whose name begins with a dash, such as "-x.net", be an operand.
  // Standard input can be read for one list only, so "-" as both the old list and the operand is
  // refused. --label needs a review other than --textconv. --check with --diff does not take dot,
  // although --check alone does, because that pairing has no writer in the format table.
  const CommandLineCase cases[] = {
      {{"--check", "lists"}, kRuns, "", "", ReviewingList(RunMode::kCheck, "lists")},
      {{"new.net", "--check"}, kRuns, "", "", ReviewingList(RunMode::kCheck, "new.net")},
      {{"--check", "-"}, kRuns, "", "", ReviewingList(RunMode::kCheck, "-")},
      {{"--check", "--", "-x.net"}, kRuns, "", "", ReviewingList(RunMode::kCheck, "-x.net")},
      {{"-C", "x", "b.net", "--check"}, kRuns, "", "", in_directory},
      {{"--node=5", "--label=staged", "-"}, kRuns, "", "", node_in_input},
      {{"--diff=old.net", "new.net"},
       kRuns,
       "",
       "",
       ReviewingList(RunMode::kDiff, "new.net", "", "old.net")},
      {{"--textconv", "/tmp/x"}, kRuns, "", "", ReviewingList(RunMode::kTextconv, "/tmp/x")},
      {{"--textconv"}, kRuns, "", "", ReviewingList(RunMode::kTextconv, "")},
      {{"--check", "--diff=old.net"},
       kRuns,
       "",
       "",
       ReviewingList(RunMode::kCheck, "", "", "old.net")},
      {{"--diff=old.net", "--label=bbslist.net", "--check", "-"},
       kRuns,
       "",
       "",
       ReviewingList(RunMode::kCheck, "-", "bbslist.net", "old.net")},
      {{"--check", "--diff=-", "new.net"},
       kRuns,
       "",
       "",
       ReviewingList(RunMode::kCheck, "new.net", "", "-")},
      {{"--check", "a", "b"}, 2, "", UsageMessage("unexpected argument 'b'")},
      {{"--check", "a", "--", "b"}, 2, "", UsageMessage("unexpected argument 'b'")},
      {{"--format=json", "a.net"}, 2, "", UsageMessage("unexpected argument 'a.net'")},
      // An operand met before a fault is the fault met first, unless a review came before it.
      {{"a.net", "--node=x", "--check"}, 2, "", UsageMessage("unexpected argument 'a.net'")},
      {{"--check", "a.net", "--node=x"},
       2,
       "",
       UsageMessage("invalid argument 'x' for '--node' (a node number)")},
      {{"--check", ""},
       2,
       "",
       UsageMessage("invalid argument '' for the list (a node list, or - for standard input)")},
      {{"--diff=-", "-"}, 2, "", UsageMessage("'--diff=-' and '-' both name standard input")},
      {{"--check", "--diff=-", "-"},
       2,
       "",
       UsageMessage("'--diff=-' and '-' both name standard input")},
      {{"--label=x"}, 2, "", UsageMessage("'--label' names the list of --check, --diff or --node")},
      {{"--label=x", "--format=json"},
       2,
       "",
       UsageMessage("'--label' names the list of --check, --diff or --node")},
      {{"--textconv", "--label=x"}, 2, "", UsageMessage("'--textconv' does not take '--label'")},
      {{"--check", "--label="},
       2,
       "",
       UsageMessage("invalid argument '' for '--label' (the name to show for the list)")},
      {{"--label"}, 2, "", UsageMessage("option '--label' requires an argument")},
      {{"--textconv=a"}, 2, "", UsageMessage("option '--textconv' doesn't allow an argument")},
      {{"--textconv", "--format=json"},
       2,
       "",
       UsageMessage("'--textconv' does not take '--format=json'")},
      {{"--textconv", "--check"},
       2,
       "",
       UsageMessage("'--textconv' and '--check' exclude each other")},
      {{"--diff=a", "--textconv"},
       2,
       "",
       UsageMessage("'--diff' and '--textconv' exclude each other")},
      {{"--check", "--diff=a", "--node=5"},
       2,
       "",
       UsageMessage("'--check' and '--node' exclude each other")},
      {{"--check", "--diff=a", "--format=json"},
       kRuns,
       "",
       "",
       InFormatOf(ReviewingList(RunMode::kCheck, "", "", "a"), "json")},
      {{"--format=html", "--diff=a", "--check"},
       kRuns,
       "",
       "",
       InFormatOf(ReviewingList(RunMode::kCheck, "", "", "a"), "html")},
      {{"--check", "--format=dot", "--diff=a"},
       2,
       "",
       UsageMessage("'--check' with '--diff' does not take '--format=dot'")},
  };
  ExpectAnswers(cases);
}

// A row for output that cannot be written: the errno value the sink reports, the exit status
// expected for it and the single line on the error sink. The two numbers are separate scales, so
// ENOSPC is expected to end as status 61.
struct RefusalCase {
  std::vector<std::string> arguments;
  int errno_value;
  int status;
  std::string err;
};

TEST(CommandLine, RefusedOutputIsAnErrorLineAndItsNumber) {
  // EIO and EBADF share status 57 but keep different wording, so the message has to come from the
  // errno value and not from the status alone. The line carries no usage hint, since the arguments
  // themselves were right.
  const RefusalCase cases[] = {
      {{"--help"}, ENOSPC, 61, "net_tree: standard output: no space left on device\n"},
      {{"--version"}, ENOSPC, 61, "net_tree: standard output: no space left on device\n"},
      {{"-h"}, EIO, 57, "net_tree: standard output: input/output error\n"},
      {{"--version"}, EBADF, 57, "net_tree: standard output: bad file descriptor\n"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(Shown(c.arguments));
    StringSink out;
    // Must be set before the call, because AnswerCommandLine writes the help or version text to
    // this sink as it answers.
    out.error = c.errno_value;
    StringSink err;
    // Compares an optional with a plain int: an unset exit_status equals no number, so an answer
    // that asks for a run fails here as well.
    EXPECT_EQ(AnswerCommandLine(c.arguments, out, err).exit_status, c.status);
    EXPECT_EQ(err.text, c.err);
  }
}

// Ties the help to the table of error meanings, so that an error number added to kErrorMeanings
// without a line in the help fails the test.
TEST(HelpTextTest, ListsEveryErrorNumber) {
  const std::string help = HelpText();
  for (const ErrorMeaning& error : kErrorMeanings) {
    const std::string number = std::to_string(static_cast<int>(error.number));
    // The space before the number keeps a short number from matching the tail of a longer one: 7
    // is not found in " 57  ". The newline after the meaning requires the whole of it at the end
    // of a line.
    EXPECT_NE(help.find(" " + number + "  " + std::string(error.meaning) + "\n"), std::string::npos)
        << number;
  }
  EXPECT_NE(help.find("bbslist.net"), std::string::npos);
  EXPECT_NE(help.find("net_tree.txt"), std::string::npos);
}

// Pins the synopsis character by character, including the blank line that closes it, and leaves
// the text after it free. A new option in the synopsis has to be added here with the same line
// breaks and indentation.
TEST(HelpTextTest, BeginsWithTheUsageLine) {
  EXPECT_TRUE(HelpText().starts_with(
      "Usage: net_tree [-C DIR | --directory=DIR]... [--check | --diff=OLD | --node=N]\n"
      "                [--format=json|dot|html] [--title=TEXT]\n"
      "                [--dot-names] [--no-listing]\n"
      "                [--label=NAME] [--encoding=cp437|utf-8] [--capacity=N]\n"
      "                [--charset=utf-8|cp437|ascii] [--color=auto|always|never]\n"
      "                [LIST]\n"
      "   or: net_tree [-C DIR | --directory=DIR]... --textconv [LIST]\n"
      "   or: net_tree -h | --help | --version\n\n"));
}

}  // namespace
}  // namespace net_tree
