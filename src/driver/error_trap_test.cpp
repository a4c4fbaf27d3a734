/*
 * Checks the exact bytes and exit statuses of the three ways a run can end in the trap: a failure,
 * a failure without a platform, and an interrupt signal. Most tests run the trap over the real
 * console rules with string sinks, so wrapping is covered as well as wording. The noted signal is
 * state of the whole process, so the test that sets it must also clear it.
 */
#include "driver/error_trap.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/interruption.h"
#include "platform/terminal_console.h"
#include "platform/testing/create_for_writing.h"
#include "platform/testing/memory_platform.h"
#include "platform/testing/saved_signals.h"

namespace net_tree {
namespace {

// The real console rules over string sinks, with in-memory files and commands: what the trap
// writes, byte for byte.
struct ConsolePlatform {
  explicit ConsolePlatform(int width) : console(out, err, width, /*is_terminal=*/false) {}

  // Members are built in the order of declaration, and the later ones are made from the earlier:
  // the console from the sinks, `files` from `file_system`, `platform` from the console, the files
  // and the commands. Keep that order when adding one.
  StringSink out;
  StringSink err;
  TerminalConsole console;
  MemoryFileSystem file_system;
  Files files{file_system};
  MemoryCommandRunner commands;
  Platform platform{console, files, commands};
};

struct TrapCase {
  const char* name;
  int width;
  std::string before;  // console text on the current row when the failure comes
  // Standard output as a whole, so it begins with `before`, which goes through the same console.
  std::string expected;
};

// The trap writes its line through the real console rules, item by item.
TEST(TrapFailure, ErrorLineIsFourPiecesAtTheCurrentPosition) {
  // The pieces are 6, 4, 12 and 5 characters long, blanks included. At width 20, "Error " and " 53
  // " make 10, and 12 more would be 22, so " at Address " starts a new row. After 14 characters
  // "Error " ends the row at exactly 20 and stays on it; after 15 it would reach 21 and moves
  // down.
  const TrapCase cases[] = {
      {"Start of a row", 80, "", "Error  53  at Address  102 \n"},
      {"Narrow console", 20, "", "Error  53 \n at Address  102 \n"},
      {"Near the end of a row", 20, "abcdefghijklmno",
       "abcdefghijklmno\nError  53 \n at Address  102 \n"},
      {"First item ends the row", 20, "abcdefghijklmn",
       "abcdefghijklmnError \n 53  at Address \n 102 \n"},
      {"Number item ends the row", 20, "abcdefghij", "abcdefghijError  53 \n at Address  102 \n"},
  };
  for (const TrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConsolePlatform real(c.width);
    real.console.Write(c.before);
    const int status = TrapFailure(
        real.platform,
        Failure(ErrorNumber::kFileNotFound, Site::kOpenNodeList, "bbslist.net: no such file"));
    EXPECT_EQ(status, 53);
    EXPECT_EQ(real.out.text, c.expected);
    EXPECT_EQ(real.err.text, "net_tree: bbslist.net: no such file\n");
  }
}

// Where there is no platform, the trap writes the same bytes as the console would at the start
// of a row.
TEST(TrapWithoutPlatform, WritesTheSameLinesAsTheTrapOfTheRun) {
  const Failure failures[] = {
      Failure(ErrorNumber::kOutOfMemory, Site::kReserveMemory, "out of memory at start"),
      Failure(ErrorNumber::kOutOfStringSpace, Site::kTextMemory, "out of memory for texts"),
      Failure(ErrorNumber::kFileNotFound, Site::kOpenNullDevice, "/dev/null: cannot be opened"),
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.reason());
    StringSink out;
    StringSink err;
    EXPECT_EQ(TrapFailureWithoutPlatform(out, err, failure.error_number(), failure.site(),
                                         failure.reason()),
              static_cast<int>(failure.error_number()));

    // A new console for each failure starts at the beginning of a row, as the other trap assumes.
    // The error line is far shorter than 80 columns, so wrapping cannot make the two differ.
    ConsolePlatform real(80);
    TrapFailure(real.platform, failure);
    EXPECT_EQ(out.text, real.out.text);
    EXPECT_EQ(err.text, real.err.text);
  }
  // The comparison above would still pass if both traps changed in the same way, so one case is
  // also held to its literal bytes.
  StringSink out;
  StringSink err;
  TrapFailureWithoutPlatform(out, err, ErrorNumber::kOutOfMemory, Site::kReserveMemory,
                             "out of memory at start");
  EXPECT_EQ(out.text, "Error  7  at Address  111 \n");
  EXPECT_EQ(err.text, "net_tree: out of memory at start\n");
}

TEST(TrapInterruption, ClosesFilesThenWritesALineAfterTheText) {
  ConsolePlatform real(80);
  OutputFile tree_file = CreateForWriting(real.files, "net_tree.txt", Site::kCreateTreeFile);
  tree_file.WriteLine("the reports", Site::kWriteTree);
  real.console.Write("the reports");
  real.console.EndLine();
  // 130 is 128 + 2, the number of SIGINT. The checks below show the file closed with its text
  // kept, and no error line on standard output.
  EXPECT_EQ(TrapInterruption(real.platform, SIGINT), 130);
  EXPECT_FALSE(tree_file.is_open());
  EXPECT_EQ(real.file_system.files["net_tree.txt"], "the reports\r\n");
  EXPECT_EQ(real.out.text, "the reports\n");
  EXPECT_EQ(real.err.text, "net_tree: interrupted by SIGINT\n");
}

// The trap looks for a noted signal before it writes anything, so the error number and reason of
// the failure appear nowhere: the status is 128 + 15 for SIGTERM, and the console text stays
// empty.
TEST(TrapFailure, FailureWhileASignalIsNotedIsThatInterruption) {
  MemoryPlatform memory;
  NoteInterruption(SIGTERM);
  // A console write that the signal cut short.
  const int status =
      TrapFailure(memory.platform, Failure(ErrorNumber::kDeviceIoError, Site::kFlushConsole,
                                           "standard output: interrupted system call"));
  // Without this the signal would stay noted, and a later TrapFailure in the same process would
  // end as interrupted rather than with its error number.
  ForgetInterruption();
  EXPECT_EQ(status, 143);
  EXPECT_EQ(memory.console.text, "");
  EXPECT_EQ(memory.console.error_stream, "net_tree: interrupted by SIGTERM\n");
}

}  // namespace
}  // namespace net_tree
