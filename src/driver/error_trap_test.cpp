#include "driver/error_trap.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/interruption.h"
#include "platform/memory_platform.h"
#include "platform/terminal_console.h"

namespace net_tree {
namespace {

struct TrapCase {
  const char* name;
  int width;
  std::string before;  // console text on the current row when the failure comes
  std::string expected;
};

// The trap writes its line through the real console rules, item by item.
TEST(TrapFailureTest, WritesTheErrorLineAsFourPiecesAtTheCurrentPosition) {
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
    StringSink out;
    StringSink err;
    TerminalConsole console(out, err, c.width, /*is_terminal=*/false);
    MemoryFileSystem file_system;
    Files files(file_system);
    MemoryCommandRunner commands;
    Platform platform{console, files, commands};
    console.Write(c.before);
    const int status = TrapFailure(
        platform,
        Failure(ErrorNumber::kFileNotFound, Site::kOpenNodeList, "bbslist.net: no such file"));
    EXPECT_EQ(status, 53);
    EXPECT_EQ(out.text, c.expected);
    EXPECT_EQ(err.text, "net_tree: bbslist.net: no such file\n");
  }
}

TEST(TrapInterruptionTest, ClosesTheFilesThenWritesOneLineAfterTheConsoleText) {
  StringSink out;
  StringSink err;
  TerminalConsole console(out, err, 80, /*is_terminal=*/false);
  MemoryFileSystem file_system;
  Files files(file_system);
  MemoryCommandRunner commands;
  Platform platform{console, files, commands};
  OutputFile tree_file = files.CreateForWriting("net_tree.txt", Site::kCreateTreeFile);
  tree_file.WriteLine("the reports", Site::kWriteTree);
  console.Write("the reports");
  console.EndLine();
  EXPECT_EQ(TrapInterruption(platform, SIGINT), 130);
  EXPECT_FALSE(tree_file.is_open());
  EXPECT_EQ(file_system.files["net_tree.txt"], "the reports\r\n");
  EXPECT_EQ(out.text, "the reports\n");
  EXPECT_EQ(err.text, "net_tree: interrupted by SIGINT\n");
}

TEST(TrapFailureTest, AFailureWhileASignalIsNotedIsThatInterruption) {
  MemoryPlatform memory;
  NoteInterruption(SIGTERM);
  // A console write that the signal cut short.
  const int status =
      TrapFailure(memory.platform, Failure(ErrorNumber::kDeviceIoError, Site::kFlushConsole,
                                           "standard output: interrupted system call"));
  ForgetInterruption();
  EXPECT_EQ(status, 143);
  EXPECT_EQ(memory.console.text, "");
  EXPECT_EQ(memory.console.error_stream, "net_tree: interrupted by SIGTERM\n");
}

}  // namespace
}  // namespace net_tree
