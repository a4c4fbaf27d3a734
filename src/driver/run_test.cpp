#include "driver/run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <new>

#include "driver/banner.h"
#include "nodelist/tree_file_platform.h"
#include "platform/interruption.h"
#include "platform/memory_platform.h"
#include "platform/test_text.h"
#include "routes/memory_sort.h"
#include "routes/route_files.h"

namespace net_tree {
namespace {

std::string NodeLine(std::string_view node, std::string_view modem, std::string_view server) {
  std::string line(80, ' ');
  line.replace(1, node.size(), node);
  line.replace(59, modem.size(), modem);
  line.replace(70, server.size(), server);
  return line + "\r\n";
}

// Banner and legend as the console shows them, with "\n" line ends.
std::string ConsoleHead() {
  TreeFilePlatform memory;
  ShowBanner(memory.console, kTitle, kDate, nullptr);
  WriteModemLegend(memory.output);
  return memory.console.text;
}

// The platform of a run whose sort command sorts in memory.
struct SortingPlatform : MemoryPlatform {
  SortingPlatform() { DefineMemorySort(*this); }
};

TEST(RunTest, MissingNodeListShowsOnlyTheErrorLineAndLeavesTheTreeFile) {
  SortingPlatform memory;
  memory.file_system.files["net_tree.txt"] = "old report";
  EXPECT_EQ(RunNetTree(memory.platform), 53);
  EXPECT_EQ(memory.console.text, "Error  53  at Address  102 \n");
  EXPECT_EQ(memory.console.clear_count, 0);
  EXPECT_EQ(memory.console.error_stream, "net_tree: bbslist.net: no such file\n");
  EXPECT_EQ(memory.file_system.files["net_tree.txt"], "old report");
}

TEST(RunTest, RefusedTreeFileShowsOnlyTheErrorLine) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = "!EOF\r\n";
  memory.file_system.create_errors["net_tree.txt"] = EACCES;
  EXPECT_EQ(RunNetTree(memory.platform), 75);
  EXPECT_EQ(memory.console.text, "Error  75  at Address  103 \n");
  EXPECT_EQ(memory.console.clear_count, 0);
  EXPECT_FALSE(memory.file_system.Exists("net_tree.txt"));
}

TEST(RunTest, FailureAfterTheBannerKeepsEverythingWrittenBeforeIt) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = NodeLine("   5", "HST", "   0");
  EXPECT_EQ(RunNetTree(memory.platform), 62);
  const std::string message = "<Error> Node    5: No Server listed\n";
  EXPECT_EQ(memory.console.text, ConsoleHead() + message + "Error  62  at Address  202 \n");
  EXPECT_EQ(memory.file_system.files["net_tree.txt"], WithCrLf(ConsoleHead() + message));
  EXPECT_EQ(memory.console.error_stream.rfind("net_tree: bbslist.net: ", 0), 0u);
}

TEST(RunTest, NormalRunDrawsTheTreeAndLeavesNoTemporaryFile) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = NodeLine("   1", "HST", "") +
                                            NodeLine("   2", "V32", "   1") +
                                            NodeLine("   3", "2400", "   1") + "!EOF\r\n";
  EXPECT_EQ(RunNetTree(memory.platform), 0);
  const std::string tree =
      "\n"
      "\xC4   1{H}\xC2   2{V}\n"
      "        \xC0   3{2}\n";
  EXPECT_EQ(memory.console.text, ConsoleHead() + tree);
  EXPECT_EQ(memory.file_system.files["net_tree.txt"], WithCrLf(ConsoleHead() + tree));
  EXPECT_EQ(memory.console.error_stream, "");
  EXPECT_EQ(memory.commands.commands_ran, std::vector<std::string>{std::string(kSortCommand)});
  std::vector<std::string> names;
  for (const auto& [name, content] : memory.file_system.files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"bbslist.net", "net_tree.txt"}));
  EXPECT_GE(memory.console.flush_count, 1);
}

TEST(RunTest, FailingSortEndsInTheTrapAndKeepsTheRouteKeys) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = NodeLine("   1", "HST", "") + "!EOF\r\n";
  memory.commands.Define(kSortCommand, [] { return 1; });
  EXPECT_EQ(RunNetTree(memory.platform), 73);
  EXPECT_EQ(memory.file_system.files["net_tree.tm1"], "    1\r\n");
  EXPECT_NE(memory.console.text.find("\nError  73  at Address  316 \n"), std::string::npos);
}

TEST(RunTest, DeviceErrorOnTheTreeFileIsFiftySeven) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = NodeLine("   1", "HST", "") + "!EOF\r\n";
  memory.file_system.write_faults["net_tree.txt"] = {0, EIO};
  EXPECT_EQ(RunNetTree(memory.platform), 57);
  EXPECT_NE(memory.console.text.find("\n\xC4   1{H}\nError  57  at Address  107 \n"),
            std::string::npos);
  EXPECT_EQ(memory.console.error_stream.rfind("net_tree: net_tree.txt: ", 0), 0u);
}

TEST(RunTest, SignalDuringTheSortEndsTheRunAsInterruptedWithTheFilesKept) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] =
      NodeLine("   1", "HST", "") + NodeLine("   5", "V32", "   0") + "!EOF\r\n";
  memory.commands.Define(kSortCommand, [] {
    NoteInterruption(SIGTERM);
    return 0;
  });
  EXPECT_EQ(RunNetTree(memory.platform), 128 + SIGTERM);
  ForgetInterruption();
  // Banner, legend, the report and the empty line before the tree; no error line.
  const std::string written = ConsoleHead() + "<Error> Node    5: No Server listed\n\n";
  EXPECT_EQ(memory.console.text, written);
  EXPECT_EQ(memory.file_system.files["net_tree.txt"], WithCrLf(written));
  EXPECT_EQ(memory.console.error_stream, "net_tree: interrupted by SIGTERM\n");
  EXPECT_EQ(memory.file_system.files["net_tree.tm1"], "    1\r\n");
  std::vector<std::string> names;
  for (const auto& [name, content] : memory.file_system.files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"bbslist.net", "net_tree.tm1", "net_tree.txt"}));
}

// A signal that comes while the tree lines are read back, when nothing waits or writes.
class FileSystemSignalledAtTheLastDelete : public MemoryFileSystem {
 public:
  int Delete(std::string_view name) override {
    if (name == "net_tree.tm3") NoteInterruption(SIGHUP);
    return MemoryFileSystem::Delete(name);
  }
};

TEST(RunTest, SignalWhileNothingWaitsEndsTheRunAsInterruptedAfterAll) {
  MemoryConsole console;
  FileSystemSignalledAtTheLastDelete file_system;
  Files files(file_system);
  MemoryCommandRunner commands;
  Platform platform{console, files, commands};
  file_system.files["bbslist.net"] = NodeLine("   1", "HST", "") + "!EOF\r\n";
  commands.Define(kSortCommand, [&] { return SortRouteKeysInMemory(file_system); });
  EXPECT_EQ(RunNetTree(platform), 128 + SIGHUP);
  ForgetInterruption();
  // The run went on to its end; then the trap ended it as interrupted.
  const std::string written = ConsoleHead() + "\n\xC4   1{H}\n";
  EXPECT_EQ(console.text, written);
  EXPECT_EQ(file_system.files["net_tree.txt"], WithCrLf(written));
  EXPECT_EQ(console.error_stream, "net_tree: interrupted by SIGHUP\n");
}

// Memory for a text that runs out anywhere reaches the trap as error 14.
class FileSystemOutOfMemory : public MemoryFileSystem {
 public:
  int CreateForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) override {
    if (name == "net_tree.tm0") throw std::bad_alloc();
    return MemoryFileSystem::CreateForWriting(name, writer);
  }
};

TEST(RunTest, ExhaustedTextMemoryIsFourteen) {
  MemoryConsole console;
  FileSystemOutOfMemory file_system;
  Files files(file_system);
  MemoryCommandRunner commands;
  Platform platform{console, files, commands};
  file_system.files["bbslist.net"] = NodeLine("   1", "HST", "") + "!EOF\r\n";
  EXPECT_EQ(RunNetTree(platform), 14);
  EXPECT_EQ(console.text, ConsoleHead() + "Error  14  at Address  109 \n");
  EXPECT_EQ(file_system.files["net_tree.txt"], WithCrLf(ConsoleHead()));
  EXPECT_EQ(console.error_stream, "net_tree: out of memory for texts\n");
}

}  // namespace
}  // namespace net_tree
