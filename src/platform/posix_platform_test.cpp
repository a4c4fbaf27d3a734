/*
 * Checks the platform layer in two ways. Pure functions and the console run against tables of
 * inputs and in-memory sinks, so wrapping, buffering and refused writes can be compared as exact
 * text. Descriptor, file and command tests use the real system, inside a fresh current directory
 * that their shared fixture makes and removes. The console tests follow one path: pieces go in,
 * row breaks are added, and the text reaches the sink at a flush. Current directory, environment
 * and standard error belong to the whole process, so each test that changes one puts it back.
 */
#include "platform/posix_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"

namespace net_tree {
namespace {

// ----- Console width -----

struct WidthCase {
  const char* columns;
  std::optional<int> terminal_columns;
  int expected;
};

TEST(ChooseConsoleWidth, PrefersAWholeColumnsValueThenTheTerminalThen80) {
  // A null first field is an unset COLUMNS. The text counts when it is nothing but digits, above
  // zero and within an int: 2147483647 wins over a terminal of 50, while 2147483648 falls back to
  // the terminal's 70. A leading blank or sign, which strtol would accept, is refused here. A
  // terminal width of 0 or -4 is no width either, which leaves 80.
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

// ----- CP437 -----

struct GlyphCase {
  const char* cp437;
  const char* utf8;
};

TEST(Cp437ToUtf8, ConvertsTheHighHalfAndKeepsAscii) {
  // The split lies between 0x7F, which passes through unchanged, and 0x80, which becomes two
  // bytes. The expected strings show that one input byte can grow to two or three, so byte length
  // and column count differ after conversion.
  const GlyphCase cases[] = {
      {"\xB3", "\xE2\x94\x82"},  // │ U+2502
      {"\xC0", "\xE2\x94\x94"},  // └ U+2514
      {"\xC2", "\xE2\x94\xAC"},  // ┬ U+252C
      {"\xC3", "\xE2\x94\x9C"},  // ├ U+251C
      {"\xC4", "\xE2\x94\x80"},  // ─ U+2500
      {"\x80", "\xC3\x87"},      // Ç U+00C7
      {"\x9E", "\xE2\x82\xA7"},  // ₧ U+20A7
      {"\xB0", "\xE2\x96\x91"},  // ░ U+2591
      {"\xDB", "\xE2\x96\x88"},  // █ U+2588
      {"\xE1", "\xC3\x9F"},      // ß U+00DF
      {"\xE6", "\xC2\xB5"},      // µ U+00B5
      {"\xFE", "\xE2\x96\xA0"},  // ■ U+25A0
      {"\xFF", "\xC2\xA0"},      // no-break space U+00A0
      {"Node 1 {D}~\x7F", "Node 1 {D}~\x7F"},
      {" \xC3\xC4\xC4 12", " \xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80 12"},
      {"", ""},
  };
  for (const GlyphCase& c : cases) EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8) << c.cp437;
}

TEST(Cp437ToUtf8, EveryHighByteIsADistinctWellFormedSequence) {
  std::set<std::string> seen;
  // The counter is an int because an unsigned char could not go past 0xFF, and the loop would not
  // end.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    ASSERT_GE(utf8.size(), 2u) << byte;
    ASSERT_LE(utf8.size(), 3u) << byte;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    // A lead byte of the form 110xxxxx announces two bytes and 1110xxxx three: 0xC3 >> 5 is 6,
    // 0xE2 >> 4 is 0xE. Any other lead gives 0, which cannot equal the size checked above, so it
    // fails.
    EXPECT_EQ(lead >> 5 == 0x6 ? 2u : lead >> 4 == 0xE ? 3u : 0u, utf8.size()) << byte;
    for (std::size_t i = 1; i < utf8.size(); ++i) {
      // Continuation bytes have the form 10xxxxxx. The cast comes first because a plain char may
      // be negative, and shifting it would then not give 2.
      EXPECT_EQ(static_cast<unsigned char>(utf8[i]) >> 6, 0x2) << byte;
    }
    seen.insert(utf8);
  }
  // 128 inputs and 128 different results: no two high bytes share a character.
  EXPECT_EQ(seen.size(), 128u);
}

// ----- Terminal console -----

class StringSink : public ByteSink {
 public:
  // Keeps the text even when it reports an error, so a test can see what was offered to a sink
  // that refused it. The result is 0 or an errno value, not a byte count.
  int Write(const char* data, std::size_t size) override {
    text.append(data, size);
    return error;
  }
  std::string text;
  int error = 0;
};

// One call on the console, held as data so that the same cases can drive both Write and
// WritePieces. The piece is unused for kEndLine.
struct Step {
  enum class Kind { kWrite, kEndLine };
  Kind kind;
  std::string piece;
};

Step W(std::string piece) { return {Step::Kind::kWrite, std::move(piece)}; }
// Must stay above kWrapCases, which copies it: objects at namespace scope are initialized in the
// order they stand in the file.
const Step kEnd = {Step::Kind::kEndLine, ""};

struct WrapCase {
  const char* name;
  std::vector<Step> steps;
  std::string expected;
};

// All cases assume rows of ten. A piece stays whole if it can: after "abcdef" four columns are
// left, so "ghijk" moves to the next row. A piece longer than a row also starts on a fresh one and
// is cut at every tenth column. A full row does not break at once: the break waits for the next
// text, so an EndLine after ten characters gives one line feed, not two.
const WrapCase kWrapCases[] = {
    {"PiecesThatFit", {W("abc"), W("def"), kEnd}, "abcdef\n"},
    {"PieceFillsTheRestExactly", {W("abcd"), W("efghij"), kEnd}, "abcdefghij\n"},
    {"PieceDoesNotFitANonEmptyRow", {W("abcdef"), W("ghijk"), kEnd}, "abcdef\nghijk\n"},
    {"PieceLongerThanARow", {W("0123456789abcde"), kEnd}, "0123456789\nabcde\n"},
    {"LongPieceOnANonEmptyRow", {W("ab"), W("0123456789abc"), kEnd}, "ab\n0123456789\nabc\n"},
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

// Consecutive pieces handed over in one WritePieces call are placed as one Write each would.
TEST(TerminalConsole, WritePiecesPlacesEachPieceLikeWrite) {
  for (const WrapCase& c : kWrapCases) {
    SCOPED_TRACE(c.name);
    StringSink out;
    StringSink err;
    TerminalConsole console(out, err, 10, /*is_terminal=*/true);
    std::string text;
    std::vector<std::size_t> sizes;
    // The sizes cut the joined text back into pieces, so both must be emptied together; a size
    // left over would claim text from the next batch.
    const auto hand_over = [&] {
      console.WritePieces(text, sizes);
      text.clear();
      sizes.clear();
    };
    for (const Step& step : c.steps) {
      if (step.kind == Step::Kind::kWrite) {
        text += step.piece;
        // An empty piece is recorded too, with size 0, so that this way in also meets the cases
        // where an empty piece must change nothing.
        sizes.push_back(step.piece.size());
        continue;
      }
      // The collected pieces go in before the line ends, or their text would land on the row after
      // it.
      hand_over();
      console.EndLine();
    }
    // Every case ends with kEnd, so this hands over no pieces at all, which must add nothing to
    // the output.
    hand_over();
    console.Flush();
    EXPECT_EQ(out.text, c.expected);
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
  // No Flush has been called yet, so text in the sink can only come from the console emptying its
  // buffer by itself during the 100,000 characters.
  EXPECT_FALSE(out.text.empty());
  console.EndLine();
  console.Flush();
  // Each of the 1000 rows has 100 characters and one line feed: 999 breaks come from the next
  // piece finding a full row, the last from EndLine.
  EXPECT_EQ(out.text.size(), 1000u * 101u);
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
    // The sequence moves the cursor home and erases the screen. Without a terminal it is left out,
    // yet the column count is still reset: the twelve characters stand unbroken although the width
    // is 10.
    EXPECT_EQ(out.text, is_terminal ? "abcdefgh\x1b[H\x1b[2Jabcd" : "abcdefghabcd");
  }
}

TEST(TerminalConsole, RefusedFlushIsAFailureAtTheConsoleSite) {
  StringSink out;
  StringSink err;
  out.error = ENOSPC;
  TerminalConsole console(out, err, 80, false);
  console.Write("abc");
  try {
    console.Flush();
    ADD_FAILURE() << "no Failure thrown";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), ErrorNumber::kDiskFull);
    EXPECT_EQ(failure.site(), Site::kFlushConsole);
    EXPECT_EQ(failure.reason(), "standard output: no space left on device");
  }
  // The refused text is not offered again.
  out.text.clear();
  // The sink still answers ENOSPC, so a flush that offered it anything would throw again.
  EXPECT_NO_THROW(console.Flush());
  EXPECT_EQ(out.text, "");
}

TEST(TerminalConsole, ErrorStreamLineFollowsTheFlushedConsoleText) {
  StringSink out;
  StringSink err;
  TerminalConsole console(out, err, 80, false);
  console.Write("Error  53  at Address  102 ");
  console.EndLine();
  // There is no Flush before this call: it hands the waiting console text over first, so that the
  // two streams keep their order, and adds the line feed itself.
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
  // Both sinks refuse. An error line is the last means of reporting, so neither refusal may come
  // out of it as an exception.
  EXPECT_NO_THROW(console.WriteErrorStream("line"));
  EXPECT_EQ(err.text, "line\n");
}

TEST(TerminalConsole, DestructionHandsOverTheRestWithoutThrowing) {
  StringSink out;
  StringSink err;
  out.error = ENOSPC;
  {
    // The inner block ends the console's life while the sinks still exist, since its destructor
    // writes to them. An exception leaving that destructor would end the program.
    TerminalConsole console(out, err, 80, false);
    console.Write("rest");
  }
  EXPECT_EQ(out.text, "rest");
}

// ----- File descriptors and files -----

TEST(FdSink, WritesAllBytesAndReportsErrno) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  FdSink sink(fds[1]);
  EXPECT_EQ(sink.Write("abc", 3), 0);
  close(fds[1]);
  char buffer[8] = {};
  EXPECT_EQ(read(fds[0], buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  close(fds[0]);
  // Nothing has been opened since the write end was closed, so its number still names no open
  // descriptor.
  FdSink closed(fds[1]);
  EXPECT_EQ(closed.Write("abc", 3), EBADF);
}

// Runs each test in a fresh directory of its own and goes back afterwards.
class InTempDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    old_directory_ = std::filesystem::current_path();
    // mkdtemp writes the chosen name over the X's in place, hence a string of our own that can be
    // changed and is read back afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "platform_test.XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    // Leave the directory before removing it, so that the process is not left in one that no
    // longer exists.
    std::filesystem::current_path(old_directory_);
    std::filesystem::remove_all(directory_);
  }

  // ASSERT macros return from the function they stand in, so this helper must be void, and a
  // failure here does not by itself stop the calling test.
  static void WriteFile(const std::string& name, const std::string& content) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
  }
  static std::string ReadFile(const std::string& name) {
    std::string content;
    const int fd = open(name.c_str(), O_RDONLY);
    // A value instead of a failure, so that a comparison in the caller shows what was wrong.
    if (fd < 0) return "(missing)";
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
      content.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return content;
  }

  std::filesystem::path old_directory_;
  std::filesystem::path directory_;
};

using PosixFileSystemTest = InTempDirectory;

TEST_F(PosixFileSystemTest, WritesReadsAndDeletesByRelativeName) {
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.CreateForWriting("net_tree.tm0", writer), 0);
  // Line ends, a high byte and a control byte must come back as the same five bytes: no text
  // conversion on either way.
  EXPECT_EQ(writer->Write("a\r\n\xC4\x1A", 5), 0);
  EXPECT_EQ(writer->Close(), 0);
  EXPECT_EQ(ReadFile("net_tree.tm0"), "a\r\n\xC4\x1A");

  std::unique_ptr<ByteReader> reader;
  ASSERT_EQ(file_system.OpenForReading("net_tree.tm0", reader), 0);
  char buffer[16] = {};
  int error = 0;
  EXPECT_EQ(reader->Read(buffer, sizeof buffer, error), 5u);
  EXPECT_EQ(std::string(buffer, 5), "a\r\n\xC4\x1A");
  EXPECT_EQ(reader->Read(buffer, sizeof buffer, error), 0u);
  // A count of 0 has two meanings, told apart by the error: 0 here says end of file.
  EXPECT_EQ(error, 0);
  reader.reset();

  EXPECT_EQ(file_system.Delete("net_tree.tm0"), 0);
  EXPECT_EQ(file_system.OpenForReading("net_tree.tm0", reader), ENOENT);
  EXPECT_EQ(file_system.Delete("net_tree.tm0"), ENOENT);
}

TEST_F(PosixFileSystemTest, CreatingEmptiesAnExistingFile) {
  // Longer than the new text on purpose: without emptying, "new content" would remain.
  WriteFile("net_tree.txt", "old content");
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.CreateForWriting("net_tree.txt", writer), 0);
  EXPECT_EQ(writer->Write("new", 3), 0);
  EXPECT_EQ(writer->Close(), 0);
  EXPECT_EQ(ReadFile("net_tree.txt"), "new");
}

TEST_F(PosixFileSystemTest, DirectoryIsRefused) {
  ASSERT_EQ(mkdir("bbslist.net", 0755), 0);
  PosixFileSystem file_system;
  std::unique_ptr<ByteReader> reader;
  std::unique_ptr<ByteWriter> writer;
  // A plain open() of a directory for reading succeeds on POSIX, so this refusal has to come from
  // the file system class itself.
  EXPECT_EQ(file_system.OpenForReading("bbslist.net", reader), EISDIR);
  EXPECT_EQ(reader, nullptr);
  EXPECT_EQ(file_system.CreateForWriting("bbslist.net", writer), EISDIR);
  EXPECT_EQ(writer, nullptr);
}

TEST_F(PosixFileSystemTest, ReadOnlyFileCannotBeCreated) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  WriteFile("net_tree.txt", "kept");
  ASSERT_EQ(chmod("net_tree.txt", 0444), 0);
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  EXPECT_EQ(file_system.CreateForWriting("net_tree.txt", writer), EACCES);
  EXPECT_EQ(ReadFile("net_tree.txt"), "kept");
}

TEST_F(PosixFileSystemTest, FilesReadTheLinesOfADiskFile) {
  // Lines follow the carriage returns, not the line feeds: the second feed after "first" makes no
  // empty line, the second return after "second" does. The last line has no end of its own and is
  // still read.
  WriteFile("bbslist.net", "first\r\n\nsecond\r\r\n!EOF");
  PosixFileSystem file_system;
  Files files(file_system);
  files.OpenForReading(Slot::k1, "bbslist.net", Site::kOpenNodeList);
  EXPECT_EQ(files.ReadLine(Slot::k1, Site::kReadFirstNodeLine), "first");
  EXPECT_EQ(files.ReadLine(Slot::k1, Site::kReadNextNodeLine), "second");
  EXPECT_EQ(files.ReadLine(Slot::k1, Site::kReadNextNodeLine), "");
  EXPECT_EQ(files.ReadLine(Slot::k1, Site::kReadNextNodeLine), "!EOF");
  EXPECT_TRUE(files.AtEnd(Slot::k1, Site::kReadNextNodeLine));
  files.Close(Slot::k1, Site::kCloseNodeList);
}

// ----- Command interpreter -----

using PosixCommandRunnerTest = InTempDirectory;

TEST_F(PosixCommandRunnerTest, SucceedingCommandReturns) {
  PosixCommandRunner commands;
  EXPECT_NO_THROW(commands.Run("true", Site::kRunSort));
}

struct CommandCase {
  const char* command;
  const char* expected_reason;
};

TEST_F(PosixCommandRunnerTest, FailingCommandsAreCommandFailures) {
  // A shell passes on a child's death as 128 plus the signal, so status 143 reads as signal 15.
  // Status 255 is not taken for signal 127, and 127 itself is the shell's answer for a command it
  // cannot find.
  const CommandCase cases[] = {
      {"exit 3", "exit 3: exited with status 3"},
      {"kill -9 $$", "kill -9 $$: killed by signal 9"},
      // The inner shell's death reaches us as the outer shell's status 128 + 15.
      {"sh -c 'kill -15 $$'", "sh -c 'kill -15 $$': killed by signal 15"},
      {"exit 255", "exit 255: exited with status 255"},
      {"no_such_command_here", "no_such_command_here: exited with status 127"},
  };
  PosixCommandRunner commands;
  for (const CommandCase& c : cases) {
    try {
      commands.Run(c.command, Site::kRunSort);
      ADD_FAILURE() << c.command << ": no Failure thrown";
    } catch (const Failure& failure) {
      EXPECT_EQ(static_cast<int>(failure.error_number()), 73);
      EXPECT_EQ(failure.site(), Site::kRunSort);
      EXPECT_EQ(failure.reason(), c.expected_reason);
    }
  }
}

TEST_F(PosixCommandRunnerTest, ChildsErrorOutputIsDiscarded) {
  // Our standard error goes to a file for the length of the command.
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  const int file = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(dup2(file, STDERR_FILENO), STDERR_FILENO);
  close(file);
  PosixCommandRunner commands;
  // Two texts would reach the file if the child kept our standard error: the echoed word and the
  // shell's own complaint. The macro catches the exception, so the lines that restore the
  // descriptor still run.
  EXPECT_THROW(commands.Run("echo noise >&2; no_such_command_here", Site::kRunSort), Failure);
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(ReadFile("stderr.txt"), "");
}

// Sets an environment variable for one test and restores the old state afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied into a string, because setenv may make the pointer from getenv invalid.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  // A variable that was unset is removed again, since an empty value is not the same as none.
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // The pointer alone is kept, so the name must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(PosixCommandRunnerTest, ChildRunsUnderLcAllCOnlyAndKeepsTheRest) {
  const ScopedVariable locale("LC_ALL", "en_US.UTF-8");
  const ScopedVariable probe("NET_TREE_PROBE", "kept");
  PosixCommandRunner commands;
  EXPECT_NO_THROW(commands.Run("test \"$LC_ALL\" = C", Site::kRunSort));
  EXPECT_NO_THROW(commands.Run("test \"$NET_TREE_PROBE\" = kept", Site::kRunSort));
  // The count shows that LC_ALL was replaced: a second entry beside the inherited one would give
  // 2.
  EXPECT_NO_THROW(commands.Run("test \"$(env | grep -c '^LC_ALL=')\" = 1", Site::kRunSort));
  // Our own environment is left as it was.
  EXPECT_STREQ(std::getenv("LC_ALL"), "en_US.UTF-8");
}

TEST_F(PosixCommandRunnerTest, SortCommandOrdersByPlainBytes) {
  // By bytes a blank sorts before a letter, so "  b" comes before " a"; a collation that
  // passes over blanks would put " a" first.
  WriteFile("net_tree.tm1", " a\r\n  b\r\n    1\r\n\xB3\r\nz\r\n");
  PosixCommandRunner commands;
  commands.Run("sort < net_tree.tm1 > net_tree.tm2", Site::kRunSort);
  // 0xB3 comes after z, so bytes are compared as unsigned values. The four blanks before 1 sort
  // first because their third blank is below the b.
  EXPECT_EQ(ReadFile("net_tree.tm2"), "    1\r\n  b\r\n a\r\nz\r\n\xB3\r\n");
}

// ----- Terminal console: the error line's four pieces -----
//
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
  // The pieces take 6, 4, 12 and 5 columns. At width 20 the first two leave ten, too few for
  // twelve. After seventy dots they end at exactly 80; after seventy-six the first already needs a
  // new row. At width 5 the blank cut from "Error " starts the next row, and " 62 " fills it to
  // the end.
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
    // Four writes, not one: joined, the 27 characters would be a single piece and at width 20
    // would be cut after "Addres".
    for (const char* piece : {"Error ", " 62 ", " at Address ", " 202 "}) console.Write(piece);
    console.EndLine();
    console.Flush();
    EXPECT_EQ(out.text, c.expected);
  }
}

}  // namespace
}  // namespace net_tree
