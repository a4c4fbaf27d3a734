/*
 * Checks the in-memory platform itself, since tests built on it can only be as right as it is. The
 * runner tests follow a command from its definition through its start to the wait, and check what
 * is recorded at each point. The file tests drive readers and writers directly through the file
 * system's error codes and then look into its public maps to see what was left. Each test builds
 * its own doubles, so only the noted signal outlives a test unless it is cleared.
 */
#include "platform/testing/memory_platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "platform/interruption.h"
#include "platform/testing/expect_failure.h"
#include "platform/testing/saved_signals.h"

namespace net_tree {
namespace {

TEST(MemoryRunner, RunsItsBehaviourAndFailsOnAStatusAboveZero) {
  MemoryCommandRunner commands;
  int runs = 0;
  commands.Define("step", [&] {
    ++runs;
    return 0;
  });
  commands.Define("refuse", [] { return 3; });
  EXPECT_NO_THROW(commands.Run("step", Site::kRunSort));
  EXPECT_EQ(runs, 1);
  ExpectFailure([&] { commands.Run("refuse", Site::kRunSort); }, ErrorNumber::kCommandFailed,
                Site::kRunSort, "refuse: exited with status 3");
  // The shell's answer to a command it does not know.
  ExpectFailure([&] { commands.Run("ls", Site::kRunSort); }, ErrorNumber::kCommandFailed,
                Site::kRunSort, "ls: exited with status 127");
  // A later definition takes the place of the earlier one.
  commands.Define("step", [] { return 1; });
  ExpectFailure([&] { commands.Run("step", Site::kRunSort); }, ErrorNumber::kCommandFailed,
                Site::kRunSort, "step: exited with status 1");
  // Still 1: the new definition replaced the counting one, so the last run did not reach it.
  EXPECT_EQ(runs, 1);
  // Failed and unknown commands appear as well, because a command is recorded at its start, before
  // its outcome is known.
  EXPECT_EQ(commands.commands_ran, (std::vector<std::string>{"step", "refuse", "ls", "step"}));
}

TEST(MemoryRunner, WorksWhenWaitedForAndGivesItsErrorLine) {
  MemoryCommandRunner commands;
  int runs = 0;
  commands.Define("step", [&] {
    ++runs;
    return 0;
  });
  commands.Define("refuse", [] { return 2; });
  commands.error_lines["step"] = "step: a warning";
  commands.error_lines["refuse"] = "refuse: cannot read";
  // Start and Wait are called apart here, which Run would hide: the command is on record at once,
  // while its behaviour has not run until the wait.
  std::unique_ptr<RunningCommand> step = commands.Start("step", Site::kRunSort);
  EXPECT_EQ(commands.commands_ran, std::vector<std::string>{"step"});
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(step->Wait(), "step: a warning");
  EXPECT_EQ(runs, 1);
  // The reason joins three parts: the command line, the status, and the error line, which happens
  // to begin with the command's name too. When the status is 0, the same kind of line is returned
  // by Wait instead.
  ExpectFailure([&] { commands.Run("refuse", Site::kRunSort); }, ErrorNumber::kCommandFailed,
                Site::kRunSort, "refuse: exited with status 2: refuse: cannot read");
}

TEST(MemoryRunner, SignalNotedByTheEndInterruptsTheWait) {
  MemoryCommandRunner commands;
  // The behaviour notes the signal and still returns 0, so the exception can only come from the
  // check that follows it.
  commands.Define("slow", [] {
    NoteInterruption(SIGHUP);
    return 0;
  });
  EXPECT_THROW(commands.Run("slow", Site::kRunSort), Interruption);
  // The noted signal belongs to the whole process; left in place, it would interrupt the next
  // command waited for in a later test.
  ForgetInterruption();
}

TEST(MemoryFiles, InjectedErrorsAreConsumedOnce) {
  MemoryFileSystem file_system;
  file_system.files["a"] = "x";
  file_system.open_errors["a"] = EACCES;
  file_system.create_errors["a"] = EMFILE;
  file_system.delete_errors["a"] = EPERM;
  file_system.directory_errors["d"] = ENOENT;
  std::unique_ptr<ByteReader> reader;
  std::unique_ptr<ByteWriter> writer;

  EXPECT_EQ(file_system.OpenForReading("a", reader), EACCES);
  EXPECT_EQ(reader, nullptr);
  EXPECT_EQ(file_system.OpenForReading("a", reader), 0);
  EXPECT_NE(reader, nullptr);

  EXPECT_EQ(file_system.OpenForWriting("a", writer), EMFILE);
  // Neither the refused open nor the successful one below changes the content; only Empty does.
  EXPECT_EQ(file_system.files.at("a"), "x");
  EXPECT_EQ(file_system.OpenForWriting("a", writer), 0);
  EXPECT_EQ(file_system.files.at("a"), "x");
  EXPECT_EQ(writer->Empty(), 0);
  EXPECT_EQ(file_system.files.at("a"), "");

  EXPECT_EQ(file_system.Delete("a"), EPERM);
  EXPECT_TRUE(file_system.Exists("a"));
  EXPECT_EQ(file_system.Delete("a"), 0);
  EXPECT_FALSE(file_system.Exists("a"));

  EXPECT_EQ(file_system.EnterDirectory("d"), ENOENT);
  EXPECT_EQ(file_system.EnterDirectory("d"), 0);

  EXPECT_TRUE(file_system.open_errors.empty());
  EXPECT_TRUE(file_system.create_errors.empty());
  EXPECT_TRUE(file_system.delete_errors.empty());
  EXPECT_TRUE(file_system.directory_errors.empty());
  EXPECT_EQ(file_system.entered, std::vector<std::string>{"d"});
  // One entry for two calls, since a refused open is not recorded; the same holds for `deleted`
  // and `entered`.
  EXPECT_EQ(file_system.created, std::vector<std::string>{"a"});
  EXPECT_EQ(file_system.deleted, std::vector<std::string>{"a"});
}

TEST(MemoryFiles, MissingFilesCannotBeOpenedOrDeleted) {
  MemoryFileSystem file_system;
  std::unique_ptr<ByteReader> reader;
  EXPECT_EQ(file_system.OpenForReading("none", reader), ENOENT);
  EXPECT_EQ(file_system.Delete("none"), ENOENT);
  // A failed deletion leaves no trace in the record, so the list can be read as what was really
  // removed.
  EXPECT_TRUE(file_system.deleted.empty());
}

TEST(MemoryFiles, ReaderSeesTheContentOfOpeningTime) {
  MemoryFileSystem file_system;
  file_system.files["a"] = "old";
  std::unique_ptr<ByteReader> reader;
  // ASSERT ends the test on failure, so the null reader is not used below.
  ASSERT_EQ(file_system.OpenForReading("a", reader), 0);
  file_system.files["a"] = "new content";
  char buffer[16] = {};
  int error = 0;
  EXPECT_EQ(reader->Read(buffer, sizeof buffer, error), 3u);
  EXPECT_EQ(std::string(buffer, 3), "old");
  // A count of 0 with the error still 0 means the end of the content: the three old bytes are used
  // up, and the longer new content does not show.
  EXPECT_EQ(reader->Read(buffer, sizeof buffer, error), 0u);
  EXPECT_EQ(error, 0);
}

TEST(MemoryFiles, WritesLandAsTheyAreMadeUpToTheFaultLimit) {
  MemoryFileSystem file_system;
  file_system.write_faults["a"] = {.limit = 5, .error = ENOSPC};
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.OpenForWriting("a", writer), 0);
  EXPECT_EQ(writer->Write("abc", 3), 0);
  EXPECT_EQ(file_system.files.at("a"), "abc");
  EXPECT_EQ(writer->Write("de", 2), 0);
  // The file holds exactly 5 bytes, so there is no room left and nothing of this write lands.
  EXPECT_EQ(writer->Write("f", 1), ENOSPC);
  EXPECT_EQ(file_system.files.at("a"), "abcde");
  // Unlike the errors consumed once, a write fault stays in force.
  EXPECT_EQ(writer->Write("g", 1), ENOSPC);
  EXPECT_EQ(file_system.files.at("a"), "abcde");
  // Close has its own injected errors, so an earlier failed write does not make it fail.
  EXPECT_EQ(writer->Close(), 0);
}

TEST(MemoryFiles, PartOfAWriteFitsBeforeTheLimit) {
  MemoryFileSystem file_system;
  file_system.write_faults["a"] = {.limit = 4, .error = EFBIG};
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.OpenForWriting("a", writer), 0);
  // With 6 bytes for an empty file and a limit of 4, "abcd" is kept and "ef" is lost, though the
  // call as a whole reports failure.
  EXPECT_EQ(writer->Write("abcdef", 6), EFBIG);
  EXPECT_EQ(file_system.files.at("a"), "abcd");
}

// The run's own directory shares the map: a temporary file is made there by its plain name, is
// read back without following a link, and the directory is gone once released.
TEST(MemoryFiles, TemporaryFilesOfTheOwnDirectory) {
  MemoryFileSystem file_system;
  file_system.links["net_tree.tm2"] = "elsewhere";
  std::unique_ptr<ByteReader> reader;
  std::unique_ptr<ByteWriter> writer;
  // The target does not exist either, but the link is noticed first, so the answer is ELOOP and
  // not ENOENT.
  EXPECT_EQ(file_system.OpenOwnForReading("net_tree.tm2", reader), ELOOP);
  EXPECT_EQ(file_system.ClearRunDirectoryName("net_tree.tm2"), 0);
  EXPECT_FALSE(file_system.Exists("net_tree.tm2"));
  // Clearing a name does not create the own directory; the first CreateFresh does.
  EXPECT_FALSE(file_system.own_directory_exists);
  ASSERT_EQ(file_system.CreateFresh("net_tree.tm1", writer), 0);
  EXPECT_TRUE(file_system.own_directory_exists);
  EXPECT_EQ(writer->Write("keys", 4), 0);
  ASSERT_EQ(file_system.OpenOwnForReading("net_tree.tm1", reader), 0);
  EXPECT_TRUE(reader->Identity().regular);
  LeftInPrivateDirectory left;
  EXPECT_EQ(file_system.ReleaseOwnDirectory(false, left), 0);
  EXPECT_TRUE(left.empty());
  EXPECT_FALSE(file_system.own_directory_exists);
  // Releasing ends the directory but not the file, because both places share one map.
  EXPECT_EQ(file_system.files.at("net_tree.tm1"), "keys");
}

}  // namespace
}  // namespace net_tree
