/*
 * Runs whole jobs through both forms of RunNetTree, with the files, the console and the sort
 * command held in memory, and compares the exit status and the text left in each place. A test
 * plants files and faults in the memory platform, runs, and reads the results back; many do so for
 * each row of a table. The Run tests centre on the draw run and its tree file, while the RunModes
 * tests set RunOptions and look at the text or document in a StringSink. In an error line the
 * number is also the exit status, and the address tells which step failed.
 */
#include "driver/run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "driver/banner.h"
#include "nodelist/test_nodes.h"
#include "nodelist/tree_file_platform.h"
#include "platform/interruption.h"
#include "platform/testing/memory_platform.h"
#include "platform/testing/saved_signals.h"
#include "platform/testing/test_text.h"
#include "routes/memory_sort.h"
#include "routes/route_files.h"
#include "text/fields.h"

namespace net_tree {
namespace {

// A document run in the format of that name.
RunOptions InFormat(std::string_view name) {
  // The braces fill directories, mode and format by position, so these have to stay the first
  // three members of RunOptions in this order. The other members keep their defaults.
  return {{}, RunMode::kDocument, DocumentFormatNamed(name)};
}

// Banner and legend as the console shows them, with "\n" line ends.
std::string ConsoleHead() {
  // The text comes from the functions that the run itself calls, so a new wording of the banner or
  // the legend changes the expected text along with the real one. Tests pass the result through
  // WithCrLf when they compare it with net_tree.txt.
  TreeFilePlatform memory;
  ShowBanner(memory.console, kTitle, kDate, nullptr);
  WriteModemLegend(memory.output);
  return memory.console.text;
}

// The platform of a run whose sort command sorts in memory.
struct SortingPlatform : MemoryPlatform {
  // The sorter is defined at construction, so a test that needs a failing or an observing sort
  // calls Define for kSortCommand afterwards and has that one run instead.
  SortingPlatform() { DefineMemorySort(*this); }
};

// The list is opened before the lock is taken and before the tree file is touched, so a missing
// list ends the run with the old report still in place. The banner comes later still, which is why
// the console was not cleared and holds the error line alone.
TEST(Run, MissingListShowsOnlyTheErrorLineAndKeepsTheTreeFile) {
  SortingPlatform memory;
  memory.file_system.files["net_tree.txt"] = "old report";
  EXPECT_EQ(RunNetTree(memory.platform), 53);
  EXPECT_EQ(memory.console.text, "Error  53  at Address  102 \n");
  EXPECT_EQ(memory.console.clear_count, 0);
  EXPECT_EQ(memory.console.error_stream, "net_tree: bbslist.net: no such file\n");
  EXPECT_EQ(memory.file_system.files["net_tree.txt"], "old report");
}

// EACCES becomes error 75. The list has been opened and the lock taken by then, so the address is
// that of creating the tree file, 103, and the failure still comes ahead of the banner.
TEST(Run, RefusedTreeFileShowsOnlyTheErrorLine) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = "!EOF\r\n";
  memory.file_system.create_errors["net_tree.txt"] = EACCES;
  EXPECT_EQ(RunNetTree(memory.platform), 75);
  EXPECT_EQ(memory.console.text, "Error  75  at Address  103 \n");
  EXPECT_EQ(memory.console.clear_count, 0);
  EXPECT_FALSE(memory.file_system.Exists("net_tree.txt"));
}

// The address is 102 as for a missing list, because both fail in opening it; the number tells them
// apart, 75 here and 53 there.
TEST(Run, NodeListThatIsNotARegularFileShowsOnlyTheErrorLine) {
  SortingPlatform memory;
  memory.file_system.not_regular.insert("bbslist.net");
  memory.file_system.files["net_tree.txt"] = "old report";
  EXPECT_EQ(RunNetTree(memory.platform), 75);
  EXPECT_EQ(memory.console.text, "Error  75  at Address  102 \n");
  EXPECT_EQ(memory.console.clear_count, 0);
  EXPECT_EQ(memory.console.error_stream, "net_tree: bbslist.net: not a regular file\n");
  EXPECT_EQ(memory.file_system.files["net_tree.txt"], "old report");
}

// Another run holds the run directory: this one stops before it has opened, created or
// changed any file to write.
TEST(Run, TreeFileInUseByAnotherRunShowsOnlyTheErrorLine) {
  // The lock is asked for after the list is opened but before the tree file is, and the tree file
  // is emptied later again. With another order, a run about to be refused could create the file or
  // cut the other run's report short.
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = "!EOF\r\n";
  memory.file_system.files["net_tree.txt"] = "the other run's report";
  memory.file_system.lock_result = kLockedElsewhere;
  EXPECT_EQ(RunNetTree(memory.platform), 75);
  EXPECT_EQ(memory.console.text, "Error  75  at Address  110 \n");
  EXPECT_EQ(memory.console.clear_count, 0);
  EXPECT_EQ(memory.console.error_stream, "net_tree: net_tree.txt: in use by another run\n");
  EXPECT_EQ(memory.file_system.files["net_tree.txt"], "the other run's report");
  EXPECT_TRUE(memory.file_system.created.empty());
  EXPECT_TRUE(memory.file_system.deleted.empty());
  EXPECT_FALSE(memory.file_system.own_directory_exists);
}

TEST(Run, FailureAfterTheBannerKeepsEverythingWrittenBeforeIt) {
  SortingPlatform memory;
  // Server 0 counts as no server, and the list has no !EOF line, so the run reports node 5 and
  // then fails with 62 when the lines run out. What the tree file had gathered by then still
  // reaches it, because the trap closes the open files.
  memory.file_system.files["bbslist.net"] = NodeLine("5", "0");
  EXPECT_EQ(RunNetTree(memory.platform), 62);
  const std::string message = "<Error> Node    5: No Server listed\n";
  EXPECT_EQ(memory.console.text, ConsoleHead() + message + "Error  62  at Address  202 \n");
  EXPECT_EQ(memory.file_system.files["net_tree.txt"], WithCrLf(ConsoleHead() + message));
  // With position 0, rfind can match only at the start, so this tests the prefix and leaves the
  // wording of the reason open.
  EXPECT_EQ(memory.console.error_stream.rfind("net_tree: bbslist.net: ", 0), 0u);
}

TEST(Run, NormalRunDrawsTheTreeAndLeavesNoTemporaryFile) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] =
      NodeLine("1", "") + NodeLine("2", "1", "V32") + NodeLine("3", "1", "2400") + "!EOF\r\n";
  EXPECT_EQ(RunNetTree(memory.platform), 0);
  // Nodes 2 and 3 both hang from node 1, so the second line leaves node 1 out and indents by one
  // drawn level: a line character, a number four wide and a modem mark of three make 8 columns.
  // V32 is drawn as {V} and 2400 as {2}.
  const std::string tree =
      "\n"
      "\xC4   1{H}\xC2   2{V}\n"
      "        \xC0   3{2}\n";
  EXPECT_EQ(memory.console.text, ConsoleHead() + tree);
  EXPECT_EQ(memory.file_system.files["net_tree.txt"], WithCrLf(ConsoleHead() + tree));
  EXPECT_EQ(memory.console.error_stream, "");
  EXPECT_EQ(memory.commands.commands_ran, std::vector<std::string>{std::string(kSortCommand)});
  // The exact list of names, in the order of the map's keys, shows that none of the net_tree.tm
  // files was left behind.
  std::vector<std::string> names;
  for (const auto& [name, content] : memory.file_system.files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"bbslist.net", "net_tree.txt"}));
  EXPECT_GE(memory.console.flush_count, 1);
}

// Links planted under the temporary files' names are replaced, never written through; the tree
// file, which an operator may publish as a link, is written through its link.
TEST(Run, PlantedLinksLeaveTheirTargetsAsTheyWere) {
  SortingPlatform memory;
  MemoryFileSystem& file_system = memory.file_system;
  file_system.files["bbslist.net"] = NodeLine("   1", "", "HST") + "!EOF\r\n";
  file_system.links["net_tree.txt"] = "published.txt";
  const std::vector<std::string> temporary_files = {"net_tree.tm0", "net_tree.tm1", "net_tree.tm2",
                                                    "net_tree.tm3"};
  // Each temporary name becomes a link to a file with known text. If the run wrote through the
  // name as it stands, that text would change; instead the link has to be gone afterwards, with
  // its target untouched.
  for (const std::string& name : temporary_files) {
    file_system.links[name] = "elsewhere/" + name;
    file_system.files["elsewhere/" + name] = "precious";
  }
  EXPECT_EQ(RunNetTree(memory.platform), 0);
  EXPECT_EQ(file_system.files["published.txt"], WithCrLf(ConsoleHead() + "\n\xC4   1{H}\n"));
  for (const std::string& name : temporary_files) {
    EXPECT_EQ(file_system.files["elsewhere/" + name], "precious") << name;
    EXPECT_FALSE(file_system.Exists(name)) << name;
  }
  // The one link left is net_tree.txt, whose report went to published.txt.
  EXPECT_EQ(file_system.links.size(), 1u);
}

// The tree phase makes and deletes its files in the order of its steps; the tree line file holds
// the raw tree lines, as a run that cannot delete it shows.
TEST(Run, TemporaryFilesComeAndGoInTheOrderOfTheSteps) {
  const std::string node_list =
      NodeLine("1", "") + NodeLine("2", "1", "V32") + NodeLine("3", "1", "2400") + "!EOF\r\n";
  // The sorted route file is made by the sort command's redirection.
  const std::vector<std::string> made = {"net_tree.txt", "net_tree.tm0", "net_tree.tm1",
                                         "net_tree.tm2", "net_tree.tm3"};
  {
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] = node_list;
    EXPECT_EQ(RunNetTree(memory.platform), 0);
    EXPECT_EQ(memory.file_system.created, made);
    EXPECT_EQ(
        memory.file_system.deleted,
        (std::vector<std::string>{"net_tree.tm0", "net_tree.tm1", "net_tree.tm2", "net_tree.tm3"}));
  }
  // With its deletion refused, net_tree.tm3 stays and can be read. Its lines take five columns a
  // level, a line character and a number four wide, so node 3 is indented by 5 here and by 8 in
  // the finished tree. The modem marks, and the branch that replaces the plain line before node 2,
  // are put in by later steps.
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = node_list;
  memory.file_system.delete_errors["net_tree.tm3"] = EACCES;
  EXPECT_EQ(RunNetTree(memory.platform), 75);
  EXPECT_NE(memory.console.text.find("\nError  75  at Address  335 \n"), std::string::npos);
  EXPECT_EQ(memory.file_system.files["net_tree.tm3"], Cp437("─   1─   2\r\n     └   3\r\n"));
  EXPECT_EQ(memory.file_system.created, made);
  EXPECT_EQ(memory.file_system.deleted,
            (std::vector<std::string>{"net_tree.tm0", "net_tree.tm1", "net_tree.tm2"}));
}

TEST(Run, FailingSortEndsInTheTrapAndKeepsTheRouteKeys) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = NodeLine("1", "") + "!EOF\r\n";
  // This definition takes the place of the sorter in memory. Status 1 ends the run with error 73,
  // and the key file stays with its one key, five characters and a line end.
  memory.commands.Define(kSortCommand, [] { return 1; });
  EXPECT_EQ(RunNetTree(memory.platform), 73);
  EXPECT_EQ(memory.file_system.files["net_tree.tm1"], "    1\r\n");
  EXPECT_NE(memory.console.text.find("\nError  73  at Address  316 \n"), std::string::npos);
}

TEST(Run, DeviceErrorOnTheTreeFileIsFiftySeven) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = NodeLine("1", "") + "!EOF\r\n";
  // EIO is a device error, number 57. The console is written apart from the file, so it holds the
  // banner, the legend and the empty line before the tree although the file could not take them.
  memory.file_system.write_faults["net_tree.txt"] = {0, EIO};
  EXPECT_EQ(RunNetTree(memory.platform), 57);
  // What the tree file gathered is written out before the sort, and fails there.
  EXPECT_EQ(memory.console.text, ConsoleHead() + "\nError  57  at Address  337 \n");
  EXPECT_TRUE(memory.commands.commands_ran.empty());
  EXPECT_EQ(memory.console.error_stream.rfind("net_tree: net_tree.txt: ", 0), 0u);
}

TEST(Run, SignalDuringTheSortIsAnInterruptionThatKeepsTheFiles) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] =
      NodeLine("   1", "", "HST") + NodeLine("   5", "   0", "V32") + "!EOF\r\n";
  // The command itself succeeds with 0, and just the noted signal tells that the run was asked to
  // stop. The signal has to win over the good status, or the run would go on to read a sorted file
  // that this command did not make.
  memory.commands.Define(kSortCommand, [] {
    NoteInterruption(SIGTERM);
    return 0;
  });
  EXPECT_EQ(RunNetTree(memory.platform), 128 + SIGTERM);
  // The noted signal outlives the run and its platform. Left standing, it would make a later
  // test's run end as interrupted too.
  ForgetInterruption();
  // Banner, legend, the report and the empty line before the tree; no error line.
  const std::string written = ConsoleHead() + "<Error> Node    5: No Server listed\n\n";
  EXPECT_EQ(memory.console.text, written);
  EXPECT_EQ(memory.file_system.files["net_tree.txt"], WithCrLf(written));
  EXPECT_EQ(memory.console.error_stream, "net_tree: interrupted by SIGTERM\n");
  // Node 5 was reported and pruned before the keys were written, so the key of node 1 is the only
  // one.
  EXPECT_EQ(memory.file_system.files["net_tree.tm1"], "    1\r\n");
  std::vector<std::string> names;
  for (const auto& [name, content] : memory.file_system.files) names.push_back(name);
  // The sort's output file is its shell's to make, and this sort made none.
  EXPECT_EQ(names, (std::vector<std::string>{"bbslist.net", "net_tree.tm1", "net_tree.txt"}));
  EXPECT_FALSE(memory.file_system.own_directory_exists);
}

// One file under two names: a tree file that is the node list, or a standard output that is
// the tree file or the list, is refused before anything is written, in every mode that writes
// the tree file.
TEST(Run, OneFileUnderTwoNamesIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    bool tree_file_is_the_list;
    const char* standard_output;
    RunOptions options;
    std::string_view console;  // a draw run's console is standard output, which is refused
    std::string_view error_stream;
  };
  // Addresses 113, 114 and 115 tell the three clashes apart. In a draw run the refused output is
  // the platform's console, so SendToErrorStream moves the error line to the error stream. In a
  // document run RunSequence holds the UnseenConsole and switches that one, so the trap still
  // writes the error line to the platform's console.
  const Case cases[] = {
      {"tree file is the list", true, "", RunOptions{}, "Error  75  at Address  113 \n",
       "net_tree: net_tree.txt: is bbslist.net itself\n"},
      {"tree file is the list, JSON", true, "", InFormat("json"), "Error  75  at Address  113 \n",
       "net_tree: net_tree.txt: is bbslist.net itself\n"},
      {"output is the tree file", false, "net_tree.txt", RunOptions{}, "",
       "Error  75  at Address  114 \nnet_tree: standard output is net_tree.txt\n"},
      {"output is the tree file, JSON", false, "net_tree.txt", InFormat("json"),
       "Error  75  at Address  114 \n", "net_tree: standard output is net_tree.txt\n"},
      {"output is the list", false, "bbslist.net", RunOptions{}, "",
       "Error  75  at Address  115 \nnet_tree: standard output is bbslist.net\n"},
      {"output is the list, DOT", false, "bbslist.net", InFormat("dot"),
       "Error  75  at Address  115 \n", "net_tree: standard output is bbslist.net\n"},
      {"output is the list, HTML", false, "bbslist.net", InFormat("html"),
       "Error  75  at Address  115 \n", "net_tree: standard output is bbslist.net\n"},
  };
  const std::string node_list = NodeLine("1", "") + "!EOF\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] = node_list;
    if (c.tree_file_is_the_list) {
      // Through this link the tree file opens as the list itself. Emptying it would lose the list,
      // so the refusal has to come before the call of Empty.
      memory.file_system.links["net_tree.txt"] = "bbslist.net";
    } else {
      memory.file_system.files["net_tree.txt"] = "last report";
    }
    memory.file_system.standard_output = c.standard_output;
    StringSink document;
    EXPECT_EQ(RunNetTree(memory.platform, c.options, document), 75);
    EXPECT_EQ(memory.console.text, c.console);
    EXPECT_EQ(memory.console.error_stream, c.error_stream);
    EXPECT_EQ(document.text, "");
    EXPECT_EQ(memory.file_system.files["bbslist.net"], node_list);
    // A tree file that is a link has no text of its own to compare; the list, compared above, is
    // what would have been lost.
    if (!c.tree_file_is_the_list) {
      EXPECT_EQ(memory.file_system.files["net_tree.txt"], "last report");
    }
  }
}

// Without locks the run says so and goes on, leaving alone what might be another run's own
// directory; with the lock it removes the own directories of killed runs. A check takes no lock.
TEST(Run, RunDirectoryLockAndTheOwnDirectoriesOfKilledRuns) {
  const std::string node_list = NodeLine("1", "") + "!EOF\r\n";
  // ENOLCK and EOPNOTSUPP both stand for a file system without locks: they give the same notice,
  // and the run still draws its tree and ends with 0.
  for (const int lock_result : {0, ENOLCK, EOPNOTSUPP}) {
    SCOPED_TRACE(lock_result);
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] = node_list;
    memory.file_system.stale_own_directories = {".net_tree.Ab12Cd"};
    memory.file_system.lock_result = lock_result;
    EXPECT_EQ(RunNetTree(memory.platform), 0);
    EXPECT_EQ(memory.console.text, ConsoleHead() + "\n\xC4   1{H}\n");
    // Compares two conditions, so it holds when the directory is gone with lock result 0 and when
    // it is still there with the other two.
    EXPECT_EQ(memory.file_system.stale_own_directories.empty(), lock_result == 0);
    EXPECT_EQ(memory.console.error_stream,
              lock_result == 0
                  ? ""
                  : "net_tree: .: no locks on this file system; running without the lock\n");
    EXPECT_FALSE(memory.file_system.own_directory_exists);
  }
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = node_list;
  StringSink document;
  // The braces leave the format null, so this is the check as text. The list's one node is in the
  // tree and nothing is reported, which gives 0.
  EXPECT_EQ(RunNetTree(memory.platform, {{}, RunMode::kCheck}, document), 0);
  EXPECT_FALSE(memory.file_system.run_directory_locked);
}

// While the sort runs, the tree file already holds the banner, the legend, the reports and the
// empty line, and the sort may write a little more than its input takes.
TEST(Run, SortFindsTheReportsWrittenAndAFileSizeLimit) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] =
      NodeLine("   1", "", "HST") + NodeLine("   5", "   0", "V32") + "!EOF\r\n";
  std::string tree_file_during_the_sort;
  std::size_t key_file_size = 0;
  // Looks at the files at the moment the command runs, then sorts as usual so that the run can
  // finish. After the run it would be too late: the key file is deleted by then and the tree file
  // has grown by the tree.
  memory.commands.Define(kSortCommand, [&] {
    tree_file_during_the_sort = memory.file_system.files["net_tree.txt"];
    key_file_size = memory.file_system.files["net_tree.tm1"].size();
    return SortRouteKeysInMemory(memory.file_system);
  });
  EXPECT_EQ(RunNetTree(memory.platform), 0);
  EXPECT_EQ(tree_file_during_the_sort,
            WithCrLf(ConsoleHead() + "<Error> Node    5: No Server listed\n\n"));
  // Node 5 was pruned, so the file holds the key of node 1 alone: five characters, CR and LF make
  // 7 bytes. The limit for the sort's output is that size plus 4096, here 4103.
  EXPECT_EQ(key_file_size, 7u);
  EXPECT_EQ(memory.commands.file_size_limits, std::vector<std::uint64_t>{7 + 4096});
}

// A tree file that the trap cannot close whole is named on a second line.
TEST(Run, TreeFileThatTheTrapCannotCloseIsSaidToBeIncomplete) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = NodeLine("1", "") + "!EOF\r\n";
  memory.file_system.close_errors["net_tree.txt"] = ENOSPC;
  // Two failures meet here: the sort exits with 2, and then the trap finds no space when it closes
  // the tree file. The status stays 73, that of the first; the second just adds its line to the
  // error stream.
  memory.commands.Define(kSortCommand, [] { return 2; });
  EXPECT_EQ(RunNetTree(memory.platform), 73);
  EXPECT_EQ(memory.console.error_stream,
            "net_tree: sort < net_tree.tm1 > net_tree.tm2: exited with status 2\n"
            "net_tree: net_tree.txt: no space left on device; the file is incomplete\n");
}

// A signal that comes while the tree lines are read back, when nothing waits or writes.
class FileSystemSignalledAtTheLastDelete : public MemoryFileSystem {
 public:
  // Notes the signal and then deletes as usual, so the step itself succeeds and nothing but the
  // note tells of the signal. net_tree.tm3 is the last temporary file to go.
  int Delete(std::string_view name) override {
    if (name == "net_tree.tm3") NoteInterruption(SIGHUP);
    return MemoryFileSystem::Delete(name);
  }
};

TEST(Run, SignalWhileNothingWaitsIsAnInterruptionAfterAll) {
  MemoryConsole console;
  FileSystemSignalledAtTheLastDelete file_system;
  // The platform is put together by hand because SortingPlatform brings a plain MemoryFileSystem.
  // Files works on file_system and the sorter holds a reference to it, so file_system has to be
  // declared first and outlive the run.
  Files files(file_system);
  MemoryCommandRunner commands;
  Platform platform{console, files, commands};
  file_system.files["bbslist.net"] = NodeLine("   1", "", "HST") + "!EOF\r\n";
  commands.Define(kSortCommand, [&] { return SortRouteKeysInMemory(file_system); });
  // The job returns normally, and the ThrowIfInterrupted that follows it in RunTrapped turns the
  // finished run into an interruption: SIGHUP is signal 1, so the status is 129.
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
  // net_tree.tm0 is the first temporary file, so the exception leaves the tree phase right at its
  // start. Other names go to the plain file system.
  int CreateFresh(std::string_view name, std::unique_ptr<ByteWriter>& writer) override {
    if (name == "net_tree.tm0") throw std::bad_alloc();
    return MemoryFileSystem::CreateFresh(name, writer);
  }
};

TEST(Run, ExhaustedTextMemoryIsFourteen) {
  MemoryConsole console;
  FileSystemOutOfMemory file_system;
  Files files(file_system);
  MemoryCommandRunner commands;
  Platform platform{console, files, commands};
  file_system.files["bbslist.net"] = NodeLine("1", "") + "!EOF\r\n";
  // The bad_alloc reaches RunTrapped as it is and becomes 14 there, unlike one in AllocateTables,
  // which is turned into a Failure on the spot. The banner and the legend are already written, but
  // not yet the empty line before the tree. No sort is defined, since the run ends before it needs
  // one.
  EXPECT_EQ(RunNetTree(platform), 14);
  EXPECT_EQ(console.text, ConsoleHead() + "Error  14  at Address  109 \n");
  EXPECT_EQ(file_system.files["net_tree.txt"], WithCrLf(ConsoleHead()));
  EXPECT_EQ(console.error_stream, "net_tree: out of memory for texts\n");
}

// A root with two nodes, a line without a server and a node behind an unknown server.
std::string ListWithTwoReports() {
  return NodeLine("   1", "", "HST") + NodeLine("   2", "   1", "V32") +
         NodeLine("   5", "", "2400") + NodeLine("   3", "   1", "2400") +
         NodeLine("  77", " 999", "HST") + "!EOF\r\n";
}

TEST(RunModes, DirectoriesAreEnteredInTurnBeforeAnythingElse) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = ListWithTwoReports();
  memory.file_system.directory_errors["locked"] = EACCES;
  StringSink document;
  // The refusal of "locked" ends the run inside EnterDirectories, so "never" is not tried and
  // "lists" is the one directory recorded as entered.
  const RunOptions options{{"lists", "locked", "never"}, RunMode::kDraw};
  EXPECT_EQ(RunNetTree(memory.platform, options, document), 75);
  EXPECT_EQ(memory.console.text, "Error  75  at Address  120 \n");
  EXPECT_EQ(memory.console.error_stream, "net_tree: locked: permission denied\n");
  EXPECT_EQ(memory.console.clear_count, 0);
  EXPECT_EQ(memory.file_system.entered, std::vector<std::string>{"lists"});
  EXPECT_TRUE(memory.file_system.created.empty());
}

TEST(RunModes, DrawRunInADirectoryIsTheDrawRun) {
  SortingPlatform plain;
  plain.file_system.files["bbslist.net"] = ListWithTwoReports();
  SortingPlatform entered;
  entered.file_system.files["bbslist.net"] = ListWithTwoReports();
  StringSink document;
  EXPECT_EQ(RunNetTree(plain.platform), 0);
  // The memory file system records the directories but finds files by the same plain names, so
  // both runs read equal lists and their results can be compared whole. RunSequence is not handed
  // the document sink, which therefore stays empty.
  EXPECT_EQ(RunNetTree(entered.platform, {{"a", "b"}, RunMode::kDraw}, document), 0);
  EXPECT_EQ(entered.file_system.entered, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(entered.console.text, plain.console.text);
  EXPECT_EQ(entered.file_system.files, plain.file_system.files);
  EXPECT_EQ(document.text, "");
}

// The page test further down uses these rows too; it leaves `out` empty and compares whole pages
// instead.
struct CheckCase {
  std::string_view name;
  std::string node_list;
  int status;
  std::string out;      // the check's lines on standard output
  std::string console;  // the error line of a failure
};

// The check writes its lines to standard output and nothing else: no banner, no clear, no
// file, no sort. Each report line starts with the list and the line of the file.
TEST(RunModes, CheckRunReportsAndSumsUpWithoutAnyFile) {
  const CheckCase cases[] = {
      {"two reports", ListWithTwoReports(), 1,
       "bbslist.net:3: <Error> Node    5: No Server listed\n"
       "bbslist.net:5: <Error> Node   77: Invalid connect between node   77 and unknown node  "
       "999\n"
       "bbslist.net: 5 node lines, 3 in the tree, 2 reported\n",
       ""},
      {"one clean line", NodeLine("   1", "", "HST") + "!EOF\r\n", 0,
       "bbslist.net: 1 node line, 1 in the tree, 0 reported\n", ""},
      {"no node line", "!EOF\r\n", 0, "bbslist.net: 0 node lines, 0 in the tree, 0 reported\n", ""},
      {"no end marker", NodeLine("   1", "", "HST") + NodeLine("   5", "", "2400"), 62,
       "bbslist.net:2: <Error> Node    5: No Server listed\n", "Error  62  at Address  202 \n"},
      {"after blank lines", "\r\n" + NodeLine("   1", "", "HST") + "\r\n\r\n!EOF\r\n", 1,
       "bbslist.net:1: <Error> Node    0: No Server listed\n"
       "bbslist.net:3: <Error> Node    0: No Server listed\n"
       "bbslist.net:4: <Error> Node    0: No Server listed\n"
       "bbslist.net: 4 node lines, 1 in the tree, 3 reported\n",
       ""},
  };
  for (const CheckCase& check : cases) {
    SCOPED_TRACE(check.name);
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] = check.node_list;
    memory.file_system.files["net_tree.txt"] = "old report";
    StringSink document;
    RunOptions options;
    options.mode = RunMode::kCheck;
    EXPECT_EQ(RunNetTree(memory.platform, options, document), check.status);
    EXPECT_EQ(document.text, check.out);
    EXPECT_EQ(memory.console.text, check.console);
    EXPECT_EQ(memory.console.clear_count, 0);
    EXPECT_TRUE(memory.file_system.created.empty());
    EXPECT_TRUE(memory.file_system.deleted.empty());
    EXPECT_EQ(memory.file_system.files["net_tree.txt"], "old report");
    EXPECT_TRUE(memory.commands.commands_ran.empty());
  }
}

// The diff reads the old list from standard input when asked, the node view shows its lines as
// it read them; neither writes, deletes or sorts anything, and each answers 0 or 1.
TEST(RunModes, DiffAndNodeRunsWriteOnlyTheirLines) {
  struct ReviewCase {
    std::string_view name;
    RunOptions options;
    int status;
    std::string out;
  };
  RunOptions diff_from_input;
  diff_from_input.mode = RunMode::kDiff;
  diff_from_input.old_list = "-";
  RunOptions diff_with_itself = diff_from_input;
  diff_with_itself.old_list = "bbslist.net";
  RunOptions node_two;
  node_two.mode = RunMode::kNode;
  node_two.node_number = 2;
  RunOptions node_five = node_two;
  node_five.node_number = 5;
  // Serves both the list and the expected node view. The view shows its first 74 characters, up to
  // the end of the server field in columns 71-74; the line of node 5 names no server and is shown
  // for 63.
  const std::string two_line = NodeLine("   2", "   1", "V32");
  // The new list has nodes 1 and 2 and a reported 5; the old one has node 1 and a reported 7. Node
  // 2 is therefore the one addition. Nodes 5 and 7 are in neither tree, so they count as one new
  // report and one resolved, not as added and gone, each shown with the line of its own list.
  const ReviewCase cases[] = {
      {"diff from standard input", diff_from_input, 1,
       "+ 2 {V}: 2 \u2192 1\n"
       "! bbslist.net:3: <Error> Node    5: No Server listed\n"
       "= standard input:2: <Error> Node    7: No Server listed\n"
       "bbslist.net against standard input: 1 added, 0 gone, 0 moved, 0 re-coded; 1 new "
       "report, 1 resolved\n"},
      {"diff with itself", diff_with_itself, 0,
       "bbslist.net against bbslist.net: 0 added, 0 gone, 0 moved, 0 re-coded; 0 new reports, "
       "0 resolved\n"},
      {"node in the tree", node_two, 0,
       "bbslist.net:2: node 2 in the tree\n" + two_line.substr(0, 74) + "\n" +
           "modem {V}, level 2\nroute 2 {V} \u2192 1 {H}\nserves 0 nodes directly, 0 in all\n"},
      {"node reported", node_five, 1,
       "bbslist.net:3: node 5 not in the tree\n" + NodeLine("   5", "", "2400").substr(0, 63) +
           "\n<Error> Node    5: No Server listed\n"
           "why: the line names no server in columns 71-74\n"},
  };
  for (const ReviewCase& review : cases) {
    SCOPED_TRACE(review.name);
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] =
        NodeLine("   1", "", "HST") + two_line + NodeLine("   5", "", "2400") + "!EOF\r\n";
    memory.file_system.standard_input =
        NodeLine("   1", "", "HST") + NodeLine("   7", "", "2400") + "!EOF\r\n";
    StringSink out;
    EXPECT_EQ(RunNetTree(memory.platform, review.options, out), review.status);
    EXPECT_EQ(out.text, review.out);
    EXPECT_EQ(memory.console.text, "");
    EXPECT_TRUE(memory.file_system.created.empty());
    EXPECT_TRUE(memory.file_system.deleted.empty());
    EXPECT_TRUE(memory.commands.commands_ran.empty());
  }
}

// Whichever list a review reads may change while it is read: the check's, either list of the
// diff, the node view's. Each ends in error 57 at the site of a changed list, nothing written.
TEST(RunModes, ReviewOfAListChangedWhileReadIsFiftySeven) {
  struct ChangedCase {
    std::string_view name;
    RunMode mode;
    std::string old_list;
    std::string changed;
  };
  const ChangedCase cases[] = {
      {"check", RunMode::kCheck, "", "bbslist.net"},
      {"diff, the new list", RunMode::kDiff, "old.net", "bbslist.net"},
      {"diff, the old list", RunMode::kDiff, "old.net", "old.net"},
      {"check against old, the old list", RunMode::kCheck, "old.net", "old.net"},
      {"check against old, the list", RunMode::kCheck, "old.net", "bbslist.net"},
      {"node", RunMode::kNode, "", "bbslist.net"},
  };
  // Both files get this same text, and nothing in it is reported. Without the change the check and
  // the diff would give 0, so 57 can come from the change alone, and the check has no report to
  // write before it notices.
  const std::string list =
      NodeLine("   1", "", "HST") + NodeLine("   2", "   1", "V32") + "!EOF\r\n";
  for (const ChangedCase& change : cases) {
    SCOPED_TRACE(change.name);
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] = list;
    memory.file_system.files["old.net"] = list;
    // The extra line stands behind the end marker, so the nodes are the same before and after. The
    // change of the file is enough for the failure, whatever it does to the tree.
    memory.file_system.changes_during_read[change.changed] = list + "notes\r\n";
    RunOptions options;
    options.mode = change.mode;
    options.old_list = change.old_list;
    options.node_number = 2;
    StringSink out;
    EXPECT_EQ(RunNetTree(memory.platform, options, out), 57);
    EXPECT_EQ(out.text, "");
    EXPECT_EQ(memory.console.text, "Error  57  at Address  207 \n");
    EXPECT_TRUE(memory.file_system.created.empty());
  }
}

// A review writes to standard output, so a standard output that is a list it reads is refused
// before anything is written, with or without a format, -C naming the list as the user did.
TEST(RunModes, ReviewRefusesToWriteIntoAListItReads) {
  struct RefusedCase {
    std::string_view name;
    RunMode mode;
    std::string_view format;
    std::string standard_output;
    std::vector<std::string> directories;
    std::string_view reason;
    std::string list = "";  // the review's operand
  };
  // In memory the files keep their plain names whatever directory was entered. The rows with
  // "north" therefore put standard output on the plain name, while the reason shows the path with
  // the directory before it.
  const RefusedCase cases[] = {
      {"check", RunMode::kCheck, "", "bbslist.net", {}, "bbslist.net"},
      {"check, HTML", RunMode::kCheck, "html", "bbslist.net", {}, "bbslist.net"},
      {"check under -C", RunMode::kCheck, "", "bbslist.net", {"north"}, "north/bbslist.net"},
      {"diff, the new list", RunMode::kDiff, "", "bbslist.net", {}, "bbslist.net"},
      {"diff, the old list, JSON", RunMode::kDiff, "json", "old.net", {}, "old.net"},
      {"node", RunMode::kNode, "", "bbslist.net", {}, "bbslist.net"},
      {"node, JSON", RunMode::kNode, "json", "bbslist.net", {}, "bbslist.net"},
      {"check of an operand",
       RunMode::kCheck,
       "",
       "new.net",
       {"north"},
       "north/new.net",
       "new.net"},
      {"textconv", RunMode::kTextconv, "", "new.net", {}, "new.net", "new.net"},
      {"diff, the new operand", RunMode::kDiff, "", "new.net", {}, "new.net", "new.net"},
  };
  // Node 5 is reported, so a check would have a line to write; the empty sink shows that the
  // refusal came before the first report.
  const std::string list = NodeLine("   1", "", "HST") + NodeLine("   5", "", "2400") + "!EOF\r\n";
  for (const RefusedCase& refused : cases) {
    SCOPED_TRACE(refused.name);
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] = list;
    memory.file_system.files["old.net"] = list;
    memory.file_system.files["new.net"] = list;
    memory.file_system.standard_output = refused.standard_output;
    RunOptions options;
    options.directories = refused.directories;
    options.mode = refused.mode;
    if (!refused.format.empty()) options.format = DocumentFormatNamed(refused.format);
    if (refused.mode == RunMode::kDiff) options.old_list = "old.net";
    options.list = refused.list;
    options.node_number = 5;
    StringSink out;
    EXPECT_EQ(RunNetTree(memory.platform, options, out), 75);
    EXPECT_EQ(out.text, "");
    // A review works on the platform's own console, with a format as well as without, so the
    // switch to the error stream takes the error line along. In a document run the line stays on
    // the console.
    EXPECT_EQ(memory.console.text, "");
    EXPECT_EQ(memory.console.error_stream,
              "Error  75  at Address  123 \nnet_tree: standard output is " +
                  std::string(refused.reason) + "\n");
    EXPECT_TRUE(memory.file_system.created.empty());
  }
}

// A review reads the list it is given, a file under the directories or standard input, and
// shows it by its path or its label; a list not found is named by the path where it was
// looked for, and so is the old list of the diff.
TEST(RunModes, ReviewsReadTheListTheyAreGiven) {
  struct ListCase {
    std::string_view name;
    RunMode mode;
    std::vector<std::string> directories;
    std::string list;
    std::string label;
    std::string old_list;
    int status;
    std::string out;
    std::string error_stream = "";  // the reason of a failure
  };
  const std::string seven_line = NodeLine("   7", "", "2400");
  const std::string why_seven =
      "<Error> Node    7: No Server listed\nwhy: the line names no server in columns 71-74\n";
  // The three sources differ in their second line, which shows in the results which one was read:
  // node 2 in the tree for bbslist.net, node 5 reported for new.net, node 7 reported for standard
  // input. A label stands in for the whole name, so "-" labelled bbslist.net under "north" is
  // shown without the directory.
  const ListCase cases[] = {
      {"check of a file",
       RunMode::kCheck,
       {},
       "new.net",
       "",
       "",
       1,
       "new.net:2: <Error> Node    5: No Server listed\n"
       "new.net: 2 node lines, 1 in the tree, 1 reported\n"},
      {"check of a file under -C",
       RunMode::kCheck,
       {"north"},
       "new.net",
       "",
       "",
       1,
       "north/new.net:2: <Error> Node    5: No Server listed\n"
       "north/new.net: 2 node lines, 1 in the tree, 1 reported\n"},
      {"check of standard input, labelled",
       RunMode::kCheck,
       {"north"},
       "-",
       "bbslist.net",
       "",
       1,
       "bbslist.net:2: <Error> Node    7: No Server listed\n"
       "bbslist.net: 2 node lines, 1 in the tree, 1 reported\n"},
      {"node of standard input",
       RunMode::kNode,
       {},
       "-",
       "",
       "",
       1,
       "standard input:2: node 7 not in the tree\n" + seven_line.substr(0, 63) + "\n" + why_seven},
      {"node under a label",
       RunMode::kNode,
       {},
       "-",
       "staged",
       "",
       1,
       "staged:2: node 7 not in the tree\n" + seven_line.substr(0, 63) + "\n" + why_seven},
      {"diff of a file, labelled",
       RunMode::kDiff,
       {},
       "new.net",
       "staged",
       "bbslist.net",
       1,
       "- 2 {V}: was 2 \u2192 1\n"
       "! staged:2: <Error> Node    5: No Server listed\n"
       "staged against bbslist.net: 0 added, 1 gone, 0 moved, 0 re-coded; 1 new report, "
       "0 resolved\n"},
      {"textconv of standard input",
       RunMode::kTextconv,
       {},
       "-",
       "",
       "",
       0,
       "1 {H}: 1 |\n7 {2}: not in the tree |\n7: <Error> Node    7: No Server listed\n"},
      {"textconv of bbslist.net",
       RunMode::kTextconv,
       {},
       "",
       "",
       "",
       0,
       "1 {H}: 1 |\n2 {V}: 2 \u2192 1 |\n"},
      {"missing file under -C",
       RunMode::kCheck,
       {"north"},
       "gone.net",
       "",
       "",
       53,
       "",
       "net_tree: north/gone.net: no such file\n"},
      {"missing old list under -C",
       RunMode::kDiff,
       {"a", "b"},
       "",
       "",
       "gone.net",
       53,
       "",
       "net_tree: a/b/gone.net: no such file\n"},
      {"missing old list of the check",
       RunMode::kCheck,
       {"/srv"},
       "",
       "",
       "gone.net",
       53,
       "",
       "net_tree: /srv/gone.net: no such file\n"},
  };
  for (const ListCase& review : cases) {
    SCOPED_TRACE(review.name);
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] =
        NodeLine("   1", "", "HST") + NodeLine("   2", "   1", "V32") + "!EOF\r\n";
    memory.file_system.files["new.net"] =
        NodeLine("   1", "", "HST") + NodeLine("   5", "", "2400") + "!EOF\r\n";
    memory.file_system.standard_input = NodeLine("   1", "", "HST") + seven_line + "!EOF\r\n";
    RunOptions options;
    options.directories = review.directories;
    options.mode = review.mode;
    options.list = review.list;
    options.label = review.label;
    options.old_list = review.old_list;
    // Node 7 stands in standard input alone, so the node rows would give another text if a file
    // were read in its place. The other modes do not use the number.
    options.node_number = 7;
    StringSink out;
    EXPECT_EQ(RunNetTree(memory.platform, options, out), review.status);
    EXPECT_EQ(out.text, review.out);
    // A failure's error line goes to the console, which is not compared here; the error stream has
    // just the reason. The path in it joins the directories and the name, so "a", "b" and
    // "gone.net" give "a/b/gone.net".
    EXPECT_EQ(memory.console.error_stream, review.error_stream);
    EXPECT_TRUE(memory.file_system.created.empty());
    EXPECT_TRUE(memory.commands.commands_ran.empty());
  }
}

// Against an older list the check shows every report, the new ones marked, and fails only on
// them: a report the older list makes on another line is not new, nor one it makes as often.
// The older list is read first, and its failure ends the check before any line.
TEST(RunModes, CheckAgainstOldFailsOnlyOnNewReports) {
  struct AgainstCase {
    std::string_view name;
    std::string old_list;  // "-" reads standard input
    std::string old_text;
    int status;
    std::string out;
    std::string console;
  };
  const std::string root = NodeLine("   1", "", "HST");
  const std::string five = NodeLine("   5", "", "2400");
  const std::string seven = NodeLine("   7", "", "2400");
  const AgainstCase cases[] = {
      {"one new", "old.net", root + five + "!EOF\r\n", 1,
       "bbslist.net:2: <Error> Node    5: No Server listed\n"
       "bbslist.net:3: new: <Error> Node    7: No Server listed\n"
       "bbslist.net:4: new: <Error> Node    7: No Server listed\n"
       "bbslist.net: 4 node lines, 1 in the tree, 3 reported, 2 new\n",
       ""},
      {"none new, on other lines", "old.net", seven + seven + root + five + "!EOF\r\n", 0,
       "bbslist.net:2: <Error> Node    5: No Server listed\n"
       "bbslist.net:3: <Error> Node    7: No Server listed\n"
       "bbslist.net:4: <Error> Node    7: No Server listed\n"
       "bbslist.net: 4 node lines, 1 in the tree, 3 reported, 0 new\n",
       ""},
      {"made once before, twice now", "-", root + seven + five + "!EOF\r\n", 1,
       "bbslist.net:2: <Error> Node    5: No Server listed\n"
       "bbslist.net:3: <Error> Node    7: No Server listed\n"
       "bbslist.net:4: new: <Error> Node    7: No Server listed\n"
       "bbslist.net: 4 node lines, 1 in the tree, 3 reported, 1 new\n",
       ""},
      {"old list without end marker", "old.net", root + five, 62, "",
       "Error  62  at Address  202 \n"},
  };
  for (const AgainstCase& against : cases) {
    SCOPED_TRACE(against.name);
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] = root + five + seven + seven + "!EOF\r\n";
    memory.file_system.files["old.net"] = against.old_text;
    // The same text is put in both places, so old_list alone decides where it is read from.
    memory.file_system.standard_input = against.old_text;
    RunOptions options;
    options.mode = RunMode::kCheck;
    options.old_list = against.old_list;
    StringSink out;
    EXPECT_EQ(RunNetTree(memory.platform, options, out), against.status);
    EXPECT_EQ(out.text, against.out);
    EXPECT_EQ(memory.console.text, against.console);
    EXPECT_TRUE(memory.file_system.created.empty());
    EXPECT_TRUE(memory.commands.commands_ran.empty());
  }
}

// The drawn tree counts, so a route too deep for the tree fails the check as it fails a run.
TEST(RunModes, CheckRunFailsOnARouteTooDeepForTheTree) {
  SortingPlatform memory;
  std::string node_list = NodeLine("   1", "", "HST");
  // Each node is served by the one before it, so the route of node 21 runs through 21 nodes. Each
  // line names a server that is in the list; it is the depth that gives error 9. A check that just
  // read and pruned the list would let it pass.
  for (int node = 2; node <= 21; ++node) {
    node_list += NodeLine(NumberField(node, 4), NumberField(node - 1, 4), "V32");
  }
  memory.file_system.files["bbslist.net"] = node_list + "!EOF\r\n";
  StringSink document;
  EXPECT_EQ(RunNetTree(memory.platform, {{}, RunMode::kCheck}, document), 9);
  EXPECT_EQ(memory.console.text, "Error  9  at Address  313 \n");
  EXPECT_TRUE(memory.file_system.created.empty());
}

// A format run writes the tree file of a draw run and shows nothing on the console.
TEST(RunModes, FormatRunsWriteTheDocumentInPlaceOfThePicture) {
  SortingPlatform plain;
  plain.file_system.files["bbslist.net"] = ListWithTwoReports();
  // An ASSERT, because the files and commands of this run are the measure for the three formats
  // below; if it failed, comparing with them would tell nothing.
  ASSERT_EQ(RunNetTree(plain.platform), 0);
  for (const std::string_view format : {"json", "dot", "html"}) {
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] = ListWithTwoReports();
    StringSink document;
    EXPECT_EQ(RunNetTree(memory.platform, InFormat(format), document), 0);
    EXPECT_EQ(memory.console.text, "");
    EXPECT_EQ(memory.console.error_stream, "");
    EXPECT_EQ(memory.console.clear_count, 0);
    EXPECT_EQ(memory.file_system.files, plain.file_system.files);
    EXPECT_EQ(memory.commands.commands_ran, plain.commands.commands_ran);
    if (format == "dot") {
      EXPECT_TRUE(document.text.starts_with("digraph \"net_tree\" {\n")) << document.text;
      // The line feed and two blanks at the front tie each pattern to the start of a line. The
      // last one takes in the closing brace, so the edge from node 1 to node 3 has to be the final
      // statement of the graph.
      for (const std::string_view line :
           {"\n  \"n1\" [label=\"1\\n{H}\"", "\n  \"n2\" [label=\"2\\n{V}\"",
            "\n  \"n1\" -> \"n2\";\n", "\n  \"n3\" [label=\"3\\n{2}\"",
            "\n  \"n1\" -> \"n3\";\n}\n"}) {
        EXPECT_NE(document.text.find(line), std::string::npos) << line;
      }
      continue;
    }
    if (format == "html") {
      EXPECT_TRUE(document.text.starts_with("<!DOCTYPE html>\n")) << document.text;
      // The angle brackets of the report have to be escaped, or a browser would take "<Error>" for
      // a tag and not show it.
      EXPECT_NE(document.text.find("&lt;Error&gt; Node    5: No Server listed"), std::string::npos);
      EXPECT_NE(document.text.find("<h2>The tree: 3 nodes</h2>"), std::string::npos);
      continue;
    }
    EXPECT_TRUE(document.text.starts_with("{\n  \"format\": 1,\n")) << document.text;
    // The value holds just the words of the report; the "<Error> Node    5: " that the console
    // puts before them is not part of it.
    EXPECT_NE(document.text.find("\"report\": \"No Server listed\""), std::string::npos);
    EXPECT_NE(document.text.find("\"report\": \"Invalid connect between node   77 and "
                                 "unknown node  999\""),
              std::string::npos);
  }
}

// The check's page holds what the check found, and the check writes no file for it; after a
// failure the page stays unwritten and the console has the error line alone.
TEST(RunModes, CheckPageIsThePageOfTheRunWithoutAnyFile) {
  const CheckCase cases[] = {
      {"two reports", ListWithTwoReports(), 1, "", ""},
      {"one clean line", NodeLine("   1", "", "HST") + "!EOF\r\n", 0, "", ""},
      {"no end marker", NodeLine("   1", "", "HST") + NodeLine("   5", "", "2400"), 62, "",
       "Error  62  at Address  202 \n"},
  };
  for (const CheckCase& check : cases) {
    SCOPED_TRACE(check.name);
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] = check.node_list;
    // A second platform makes the expected page by a full document run, with its sort and tree
    // file. The status of that run is not compared, since it gives 0 where a check with reports
    // gives 1. Without the end marker both runs fail before they write, so two empty pages are
    // compared.
    SortingPlatform drawing;
    drawing.file_system.files["bbslist.net"] = check.node_list;
    StringSink page;
    StringSink drawn_page;
    EXPECT_EQ(RunNetTree(memory.platform, {{}, RunMode::kCheck, DocumentFormatNamed("html")}, page),
              check.status);
    RunNetTree(drawing.platform, InFormat("html"), drawn_page);
    EXPECT_EQ(memory.console.text, check.console);
    EXPECT_EQ(memory.console.clear_count, 0);
    EXPECT_TRUE(memory.file_system.created.empty());
    EXPECT_TRUE(memory.file_system.deleted.empty());
    EXPECT_TRUE(memory.commands.commands_ran.empty());
    EXPECT_EQ(page.text, drawn_page.text);
  }
}

// The page takes the keeper's heading and the list's date; the tree file and the JSON keep the
// system's own title, and without the listings the page holds none.
TEST(RunModes, PageTakesItsHeadingAndTheDateOfTheList) {
  std::string list = ListWithTwoReports();
  // The new name has exactly the 11 characters it replaces, so the fields behind it, the server
  // among them, stay in their columns. It lies in the listing of node 1's line, in columns 7 to
  // 17.
  list.replace(6, 11, "Harbour BBS");
  SortingPlatform plain;
  plain.file_system.files["bbslist.net"] = list;
  ASSERT_EQ(RunNetTree(plain.platform), 0);
  RunOptions options = InFormat("html");
  options.title = "North & Co";
  for (const bool with_listing : {true, false}) {
    SCOPED_TRACE(with_listing ? "with the listings" : "without them");
    options.with_listing = with_listing;
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] = list;
    // Seconds since the start of 1970: 20821 days lead to 2027-01-03, and 42150 seconds are 11
    // hours, 42 minutes and 30 seconds. The page shows 11:42, so the seconds are cut off and not
    // rounded.
    memory.file_system.modified_seconds["bbslist.net"] = 20821LL * 86400 + 42150;
    StringSink page;
    EXPECT_EQ(RunNetTree(memory.platform, options, page), 0);
    EXPECT_NE(page.text.find("<h1>North &amp; Co</h1>\n"
                             "<p class=\"date\">The node list of 2027-01-03 11:42 UTC</p>"),
              std::string::npos);
    EXPECT_NE(page.text.find("Made by " + std::string(kTitle) + "."), std::string::npos);
    // The two sides agree when the name is on the page with the listings and absent without them.
    // The tree file, compared below, is the same either way.
    EXPECT_EQ(page.text.find("Harbour BBS") != std::string::npos, with_listing);
    EXPECT_EQ(memory.file_system.files, plain.file_system.files);
  }
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = list;
  StringSink json;
  // The options still carry the heading and the last row's with_listing, false; only the format
  // changes. The heading set for the page must not reach the JSON, which keeps kTitle.
  options.format = DocumentFormatNamed("json");
  EXPECT_EQ(RunNetTree(memory.platform, options, json), 0);
  EXPECT_NE(json.text.find("\"title\": \"" + std::string(kTitle) + "\""), std::string::npos);
  EXPECT_EQ(json.text.find("North"), std::string::npos);
}

// The diff's page gives the diff's status and its summary line, and writes no file.
TEST(RunModes, DiffPageHasTheStatusAndSummaryOfTheDiff) {
  RunOptions options;
  options.mode = RunMode::kDiff;
  options.format = DocumentFormatNamed("html");
  for (const std::string_view old_list : {"-", "bbslist.net"}) {
    SCOPED_TRACE(old_list);
    options.old_list = old_list;
    SortingPlatform memory;
    memory.file_system.files["bbslist.net"] = ListWithTwoReports();
    // Standard input has node 1 alone, so against it nodes 2 and 3 are added and both reports are
    // new, which gives 1. Against itself the list gives zeros and status 0.
    memory.file_system.standard_input = NodeLine("   1", "", "HST") + "!EOF\r\n";
    StringSink page;
    const bool changed = old_list == "-";
    EXPECT_EQ(RunNetTree(memory.platform, options, page), changed ? 1 : 0);
    EXPECT_NE(page.text.find(changed ? "<p class=\"summary\">bbslist.net against standard "
                                       "input: 2 added, 0 gone, 0 moved, 0 re-coded; 2 new "
                                       "reports, 0 resolved</p>"
                                     : "<p class=\"summary\">bbslist.net against bbslist.net: "
                                       "0 added, 0 gone, 0 moved, 0 re-coded; 0 new reports, 0 "
                                       "resolved</p>"),
              std::string::npos);
    EXPECT_EQ(memory.console.text, "");
    EXPECT_TRUE(memory.file_system.created.empty());
    EXPECT_TRUE(memory.commands.commands_ran.empty());
  }
}

TEST(RunModes, FailedFormatRunLeavesTheDocumentEmpty) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = NodeLine("   5", "   0", "HST");
  StringSink document;
  // WriteDocument is reached only after RunSequence has returned, so a failure while the list is
  // read leaves the sink without a byte. The banner, the legend and the report are in the tree
  // file as after a draw run; the unseen console dropped their picture, and the trap wrote the
  // error line to the platform's own.
  EXPECT_EQ(RunNetTree(memory.platform, InFormat("json"), document), 62);
  EXPECT_EQ(document.text, "");
  EXPECT_EQ(memory.console.text, "Error  62  at Address  202 \n");
  EXPECT_EQ(memory.file_system.files["net_tree.txt"],
            WithCrLf(ConsoleHead() + "<Error> Node    5: No Server listed\n"));
}

TEST(RunModes, RefusedDocumentIsAFailureAfterACompleteRun) {
  SortingPlatform memory;
  memory.file_system.files["bbslist.net"] = ListWithTwoReports();
  StringSink document;
  // The sink refuses the write with ENOSPC, which WriteDocument turns into error 61. By then the
  // tree file is complete and closed, so it ends with its last tree line although the status tells
  // of a failure.
  document.error = ENOSPC;
  EXPECT_EQ(RunNetTree(memory.platform, InFormat("dot"), document), 61);
  EXPECT_EQ(memory.console.text, "Error  61  at Address  121 \n");
  EXPECT_EQ(memory.console.error_stream, "net_tree: standard output: no space left on device\n");
  EXPECT_TRUE(memory.file_system.files["net_tree.txt"].ends_with("\xC0   3{2}\r\n"));
}

}  // namespace
}  // namespace net_tree
