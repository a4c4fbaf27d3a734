#include "platform/terminal_console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/testing/expect_failure.h"
#include "platform/testing/memory_platform.h"
#include "text/cp437.h"

namespace net_tree {
namespace {

// ----- Console width -----

struct WidthCase {
  const char* columns;
  std::optional<int> terminal_columns;
  int expected;
};

TEST(ConsoleWidth, PrefersWholeColumnsThenTheTerminalThen80) {
  const WidthCase cases[] = {
      {nullptr, std::nullopt, 80},
      {nullptr, 132, 132},
      {nullptr, 0, 80},
      {nullptr, -4, 80},
      {"120", std::nullopt, 120},
      {"120", 100, 120},
      {"007", std::nullopt, 7},
      {"1", 100, 1},
      {"0", 100, 100},
      {"", 100, 100},
      {"abc", 100, 100},
      {"12x", 90, 90},
      {" 40", std::nullopt, 80},
      {"+40", std::nullopt, 80},
      {"-5", std::nullopt, 80},
      {"2147483647", 50, 2147483647},
      {"2147483648", 70, 70},
      {"99999999999", 70, 70},
  };
  for (const WidthCase& c : cases) {
    EXPECT_EQ(ChooseConsoleWidth(c.columns, c.terminal_columns), c.expected)
        << "COLUMNS=" << (c.columns ? c.columns : "(unset)") << " terminal "
        << c.terminal_columns.value_or(-1);
  }
}

// ----- Rows, wrapping and flushing -----

struct Step {
  enum class Kind { kWrite, kEndLine };
  Kind kind;
  std::string piece;
};

Step W(std::string piece) { return {Step::Kind::kWrite, std::move(piece)}; }
const Step kEnd = {Step::Kind::kEndLine, ""};

struct WrapCase {
  const char* name;
  std::vector<Step> steps;
  std::string expected;
};

const WrapCase kWrapCases[] = {
    {"PiecesThatFit", {W("abc"), W("def"), kEnd}, "abcdef\n"},
    {"PieceFillsTheRestExactly", {W("abcd"), W("efghij"), kEnd}, "abcdefghij\n"},
    {"PieceDoesNotFitANonEmptyRow", {W("abcdef"), W("ghijk"), kEnd}, "abcdef\nghijk\n"},
    {"PieceLongerThanARow", {W("0123456789abcde"), kEnd}, "0123456789\nabcde\n"},
    {"LongPieceOnANonEmptyRow", {W("ab"), W("0123456789abc"), kEnd}, "ab\n0123456789\nabc\n"},
    {"RowPieceAfterOneCharacter", {W("a"), W("0123456789"), kEnd}, "a\n0123456789\n"},
    {"ExactFillThenEndLine", {W("0123456789"), kEnd, W("x"), kEnd}, "0123456789\nx\n"},
    {"ExactFillInTwoPieces", {W("01234"), W("56789"), kEnd}, "0123456789\n"},
    {"ExactFillThenWriteStartsANewRow", {W("0123456789"), W("ab"), kEnd}, "0123456789\nab\n"},
    {"TwoFullRowsInOnePiece", {W("01234567890123456789"), kEnd}, "0123456789\n0123456789\n"},
    {"EmptyPieceDoesNothing", {W(""), kEnd}, "\n"},
    {"EmptyPieceKeepsAPendingWrap", {W("0123456789"), W(""), kEnd}, "0123456789\n"},
    {"EndLineAlone", {kEnd, kEnd}, "\n\n"},
    {"GlyphsCountAsOneColumn",
     {W("\xC3\xC4\xC4\xC4\xC4"), W("\xB3\xB3\xB3\xB3\xB3"), kEnd},
     "\xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
     "\xE2\x94\x82\xE2\x94\x82\xE2\x94\x82\xE2\x94\x82\xE2\x94\x82\n"},
};

TEST(TerminalConsole, WrapsPiecesAtRowsOfTenCharacters) {
  for (const WrapCase& c : kWrapCases) {
    SCOPED_TRACE(c.name);
    StringSink out;
    StringSink err;
    TerminalConsole console(out, err, 10, /*is_terminal=*/true);
    for (const Step& step : c.steps) {
      if (step.kind == Step::Kind::kWrite) {
        console.Write(step.piece);
      } else {
        console.EndLine();
      }
    }
    console.Flush();
    EXPECT_EQ(out.text, c.expected);
    EXPECT_EQ(err.text, "");
  }
}

// Each charset shows the same CP437 text, a connector, a letter with an accent and plain ASCII,
// wrapped by the same rule: the columns count characters whatever bytes they become.
TEST(TerminalConsole, ShowsTheTextInTheChosenCharset) {
  const std::string text =
      "\xC4\xB3\xC2\xC3\xC0\x82"
      "ab"
      "\xB0 z";  // ─│┬├└é ab░ z
  struct CharsetCase {
    const char* name;
    ConsoleCharset charset;
    std::string expected;
  };
  const CharsetCase cases[] = {
      {"Utf8", ConsoleCharset::kUtf8,
       "\xE2\x94\x80\xE2\x94\x82\xE2\x94\xAC\xE2\x94\x9C\xE2\x94\x94\xC3\xA9"
       "ab\n"
       "\xE2\x96\x91 z\n"},
      {"Cp437", ConsoleCharset::kCp437,
       "\xC4\xB3\xC2\xC3\xC0\x82"
       "ab\n\xB0 z\n"},
      {"Ascii", ConsoleCharset::kAscii, "-|++`?ab\n? z\n"},
  };
  for (const CharsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    StringSink out;
    StringSink err;
    TerminalConsole console(out, err, 8, /*is_terminal=*/false, c.charset);
    console.Write(text);
    console.EndLine();
    console.Flush();
    EXPECT_EQ(out.text, c.expected);
  }
}

// Consecutive pieces handed over in one WritePieces call are placed as one Write each would.
TEST(TerminalConsole, WritePiecesPlacesEachPieceLikeWrite) {
  for (const WrapCase& c : kWrapCases) {
    SCOPED_TRACE(c.name);
    StringSink out;
    StringSink err;
    TerminalConsole console(out, err, 10, /*is_terminal=*/true);
    std::string text;
    std::vector<PieceRun> runs;
    const auto hand_over = [&] {
      console.WritePieces(text, runs);
      text.clear();
      runs.clear();
    };
    for (const Step& step : c.steps) {
      if (step.kind == Step::Kind::kWrite) {
        text += step.piece;
        runs.push_back({1, step.piece.size(), 0});
        continue;
      }
      hand_over();
      console.EndLine();
    }
    hand_over();
    console.Flush();
    EXPECT_EQ(out.text, c.expected);
  }
}

// The rule of Write, written out character by character: a piece that does not fit the rest of
// a non-empty row starts on the next row, and a row is full at the width.
struct RowRule {
  std::size_t width;
  std::size_t column = 0;
  std::string text;

  void Write(std::string_view piece) {
    if (column > 0 && piece.size() > width - column) EndLine();
    for (const char c : piece) {
      if (column == width) EndLine();
      text.push_back(c);
      ++column;
    }
  }
  void EndLine() {
    text.push_back('\n');
    column = 0;
  }
};

// Runs of pairs of pieces, as a tree line's cells and code fields are, in rows of any width:
// placed in one WritePieces call per line, and by one Write per piece, as the rule places them.
TEST(TerminalConsole, RandomPieceRunsArePlacedAsByTheRule) {
  std::mt19937 random(17);
  const auto below = [&random](std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
  };
  for (int round = 0; round < 300; ++round) {
    const auto width = static_cast<int>(1 + below(30));
    StringSink by_runs;
    StringSink by_pieces;
    StringSink err;
    TerminalConsole runs_console(by_runs, err, width, /*is_terminal=*/false);
    TerminalConsole pieces_console(by_pieces, err, width, /*is_terminal=*/false);
    RowRule rule{static_cast<std::size_t>(width), 0, ""};
    // Mostly small pieces, some empty, some longer than a row.
    const auto piece_size = [&] {
      return below(4) == 0 ? below(2 * static_cast<std::size_t>(width) + 2) : below(9);
    };
    char letter = 'a';
    for (std::size_t line = below(4); line > 0; --line) {
      std::string text;
      std::vector<PieceRun> runs(below(12));
      const auto add_piece = [&](std::size_t size) {
        const std::string piece(size, letter);
        letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1);
        text += piece;
        pieces_console.Write(piece);
        rule.Write(piece);
      };
      for (PieceRun& run : runs) {
        run = {below(3) == 0 ? below(3) : below(25), piece_size(),
               below(5) == 0 ? 0 : piece_size()};
        for (std::size_t pair = 0; pair < run.count; ++pair) {
          add_piece(run.first_size);
          add_piece(run.second_size);
        }
      }
      runs_console.WritePieces(text, runs);
      if (below(4) != 0) {
        runs_console.EndLine();
        pieces_console.EndLine();
        rule.EndLine();
      }
    }
    runs_console.Flush();
    pieces_console.Flush();
    ASSERT_EQ(by_pieces.text, rule.text) << "round " << round << ", width " << width;
    ASSERT_EQ(by_runs.text, rule.text) << "round " << round << ", width " << width;
  }
}

TEST(TerminalConsole, OutputWaitsForFlush) {
  StringSink out;
  StringSink err;
  TerminalConsole console(out, err, 80, true);
  console.Write("abc");
  console.EndLine();
  EXPECT_EQ(out.text, "");
  console.Flush();
  EXPECT_EQ(out.text, "abc\n");
  console.Flush();
  EXPECT_EQ(out.text, "abc\n");
}

TEST(TerminalConsole, ALargeBufferIsFlushedOnItsOwn) {
  StringSink out;
  StringSink err;
  TerminalConsole console(out, err, 100, true);
  const std::string row(100, 'x');
  for (int i = 0; i < 1000; ++i) console.Write(row);
  EXPECT_FALSE(out.text.empty());
  console.EndLine();
  console.Flush();
  EXPECT_EQ(out.text.size(), 1000u * 101u);
}

// The console converts into a small block and hands it over whenever the next run might not fit:
// no character may be lost, cut or doubled where a run meets the end of the block.
TEST(TerminalConsole, TextLongerThanTheBlockComesOutWhole) {
  StringSink out;
  StringSink err;
  TerminalConsole console(out, err, 97, false);
  std::string row;
  for (int i = 0; i < 97; ++i) row.push_back(i % 3 == 0 ? '\xC4' : static_cast<char>('a' + i % 26));
  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    console.Write(row.substr(0, static_cast<std::size_t>(1 + i % 97)));
    console.EndLine();
    expected += Cp437ToUtf8(row.substr(0, static_cast<std::size_t>(1 + i % 97))) + "\n";
  }
  console.Flush();
  EXPECT_GT(expected.size(), 128u * 1024u);
  EXPECT_EQ(out.text, expected);
}

// A row wider than the block, in one piece of glyphs: converted in parts that each fit the block.
TEST(TerminalConsole, ARowLongerThanTheBlockComesOutWhole) {
  StringSink out;
  StringSink err;
  TerminalConsole console(out, err, 100000, false);
  std::string row;
  for (int i = 0; i < 40000; ++i) row.push_back(i % 5 == 0 ? 'x' : static_cast<char>(0xB0 + i % 7));
  console.Write(row);
  console.EndLine();
  console.Flush();
  EXPECT_EQ(out.text, Cp437ToUtf8(row) + "\n");
}

TEST(TerminalConsole, ClearSendsTheSequenceOnlyToATerminal) {
  for (const bool is_terminal : {true, false}) {
    SCOPED_TRACE(is_terminal);
    StringSink out;
    StringSink err;
    TerminalConsole console(out, err, 10, is_terminal);
    console.Write("abcdefgh");
    console.Clear();
    // The row starts afresh, so the piece fits without a line break.
    console.Write("abcd");
    console.Flush();
    EXPECT_EQ(out.text, is_terminal ? "abcdefgh\x1b[H\x1b[2Jabcd" : "abcdefghabcd");
  }
}

TEST(TerminalConsole, RefusedFlushIsAFailureAtTheConsoleSite) {
  StringSink out;
  StringSink err;
  out.error = ENOSPC;
  TerminalConsole console(out, err, 80, false);
  console.Write("abc");
  ExpectFailure([&] { console.Flush(); }, ErrorNumber::kDiskFull, Site::kFlushConsole,
                "standard output: no space left on device");
  // The refused text is not offered again.
  out.text.clear();
  EXPECT_NO_THROW(console.Flush());
  EXPECT_EQ(out.text, "");
}

// Keeps every hand-over apart.
struct HandOverSink : ByteSink {
  int Write(const char* data, std::size_t size) override {
    hand_overs.emplace_back(data, size);
    return 0;
  }
  std::vector<std::string> hand_overs;
};

// A line of pieces goes into the block row by row, so that a run whose standard output fails
// stops after a row: every hand-over before the last flush ends a row.
TEST(TerminalConsole, BlockIsHandedOverBetweenRowsOfALine) {
  HandOverSink out;
  StringSink err;
  TerminalConsole console(out, err, 80, false);
  RowRule rule{80, 0, ""};
  std::mt19937 random(5);
  const auto one_in = [&random](unsigned n) { return random() % n == 0; };
  // Lines of up to twenty cells, so the longer ones take two rows, each with its code field or
  // now and then without one, as the tree output hands them over; a cell of glyphs takes more of
  // the block than one of digits.
  for (int line = 0; line < 3000; ++line) {
    std::string text;
    std::vector<PieceRun> runs;
    for (std::size_t cell = std::uniform_int_distribution<std::size_t>(1, 20)(random); cell > 0;
         --cell) {
      const std::string_view cell_text = one_in(2) ? "\xC3\xC4\xC4\xC4\xB3" : " 1234";
      const std::string_view code = one_in(8) ? "" : "{H}";
      for (const std::string_view piece : {cell_text, code}) {
        text += piece;
        rule.Write(piece);
      }
      if (code.empty()) {
        runs.push_back({1, 5, 0});
      } else if (runs.empty() || runs.back().second_size == 0) {
        runs.push_back({1, 5, 3});
      } else {
        ++runs.back().count;
      }
    }
    console.WritePieces(text, runs);
    console.EndLine();
    rule.EndLine();
  }
  console.Flush();
  ASSERT_GT(out.hand_overs.size(), 2u);
  std::string all;
  for (std::size_t i = 0; i < out.hand_overs.size(); ++i) {
    if (i + 1 < out.hand_overs.size()) {
      EXPECT_EQ(out.hand_overs[i].back(), '\n') << i;
    }
    all += out.hand_overs[i];
  }
  EXPECT_EQ(all, Cp437ToUtf8(rule.text));
}

// Text goes into the block after the block is handed over, when the block might not take it;
// when that hand-over is refused, the text goes with the block and the console stays where it
// was, here at the start of a row.
TEST(TerminalConsole, RefusedHandOverDropsTheTextToo) {
  StringSink out;
  StringSink err;
  out.error = ENOSPC;
  TerminalConsole console(out, err, 100, false);
  const std::string row(100, 'x');
  ExpectFailure(
      [&] {
        for (int i = 0; i < 1000; ++i) {
          console.Write(row);
          console.EndLine();
        }
      },
      ErrorNumber::kDiskFull, Site::kFlushConsole, "standard output: no space left on device");
  out.error = 0;
  out.text.clear();
  console.Write("z");
  console.EndLine();
  console.Flush();
  EXPECT_EQ(out.text, "z\n");
}

TEST(TerminalConsole, ErrorStreamLineFollowsFlushedText) {
  StringSink out;
  StringSink err;
  TerminalConsole console(out, err, 80, false);
  console.Write("Error  53  at Address  102 ");
  console.EndLine();
  console.WriteErrorStream("net_tree: bbslist.net: no such file");
  EXPECT_EQ(out.text, "Error  53  at Address  102 \n");
  EXPECT_EQ(err.text, "net_tree: bbslist.net: no such file\n");
}

TEST(TerminalConsole, ErrorStreamPassesOverARefusedConsole) {
  StringSink out;
  StringSink err;
  out.error = EIO;
  err.error = EIO;
  TerminalConsole console(out, err, 80, false);
  console.Write("abc");
  EXPECT_NO_THROW(console.WriteErrorStream("line"));
  EXPECT_EQ(err.text, "line\n");
}

TEST(TerminalConsole, DestructorHandsOverTheRestAndNeverThrows) {
  StringSink out;
  StringSink err;
  out.error = ENOSPC;
  {
    TerminalConsole console(out, err, 80, false);
    console.Write("rest");
  }
  EXPECT_EQ(out.text, "rest");
}

// The error trap writes "Error ", the number item, " at Address " and the location item as
// pieces of their own, so that each moves to the next row when the rest of the row is too short.

struct ErrorLineCase {
  const char* name;
  int width;
  std::string before;  // written first, on the same row
  std::string expected;
};

TEST(TerminalConsole, ErrorLinePiecesWrapOneByOne) {
  const std::string seventy(70, '.');
  const std::string seventy_six(76, '.');
  const ErrorLineCase cases[] = {
      {"WholeLineFitsAt80", 80, "", "Error  62  at Address  202 \n"},
      // At 20 columns the line breaks before " at Address ", not inside "Address".
      {"TwentyColumns", 20, "", "Error  62 \n at Address  202 \n"},
      {"AddressFillsARowExactly", 12, "", "Error  62 \n at Address \n 202 \n"},
      {"NumberItemEndsTheRowExactly", 80, seventy, seventy + "Error  62 \n at Address  202 \n"},
      {"NoRoomForTheFirstPiece", 80, seventy_six, seventy_six + "\nError  62  at Address  202 \n"},
      {"CursorOnAFullRow", 20, std::string(20, '.'),
       std::string(20, '.') + "\nError  62 \n at Address  202 \n"},
      // Pieces longer than a row are cut at the row ends, each from a row of its own.
      {"FiveColumns", 5, "", "Error\n  62 \n at A\nddres\ns \n 202 \n"},
  };
  for (const ErrorLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    StringSink out;
    StringSink err;
    TerminalConsole console(out, err, c.width, /*is_terminal=*/false);
    console.Write(c.before);
    for (const char* piece : {"Error ", " 62 ", " at Address ", " 202 "}) console.Write(piece);
    console.EndLine();
    console.Flush();
    EXPECT_EQ(out.text, c.expected);
  }
}

}  // namespace
}  // namespace net_tree
