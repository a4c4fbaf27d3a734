/*
 * Checks the in-memory file system and the sort runner built on it. Each test makes its own
 * MemoryFileSystem, puts contents, injected errors or write faults straight into its maps, and
 * then acts through Run or the open, create and delete calls. The results are read back from the
 * same maps and from the lists of created files, deleted files and commands run. Files put
 * straight into the map do not appear in the created list.
 */
#include "platform/memory_platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace net_tree {
namespace {

// Must match the command that the runner knows character for character, or Run ends with status
// 127.
constexpr std::string_view kSort = "sort < net_tree.tm1 > net_tree.tm2";

// `input` becomes the content of net_tree.tm1, `expected` is that of net_tree.tm2 after the sort.
struct SortCase {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(FakeCommandRunner, SortsLinesByUnsignedByteOrder) {
  // In the first case "ab" comes before "a\xB3" because 0x62 is less than 0xB3; with signed chars
  // 0xB3 would be negative and sort first. A hex escape takes in all hex digits after it, so a
  // letter from a to f must not directly follow "\xB3" in these strings.
  const SortCase cases[] = {
      {"PrefixFirstAndHighBytesAfterAscii", "b\na\xB3\nab\na\nz\n\xB3\n",
       "a\nab\na\xB3\nb\nz\n\xB3\n"},
      // The CRs stay in the lines, and a CR (13) sorts before a blank (32).
      {"CrsKept", "    1    5\r\n    1\r\n", "    1\r\n    1    5\r\n"},
      {"LastLineWithoutLineEnd", "b\na", "a\nb\n"},
      {"EmptyLinesFirst", "b\n\na\n", "\na\nb\n"},
      {"EmptyFile", "", ""},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem file_system;
    FakeCommandRunner commands(file_system);
    file_system.files["net_tree.tm1"] = c.input;
    commands.Run(kSort, Site::kRunSort);
    // Uses at() because operator[] would quietly create a missing output file, and the empty case
    // would then pass without one.
    EXPECT_EQ(file_system.files.at("net_tree.tm2"), c.expected);
    EXPECT_EQ(file_system.files.at("net_tree.tm1"), c.input);
    EXPECT_EQ(file_system.created, std::vector<std::string>{"net_tree.tm2"});
    EXPECT_EQ(commands.commands_ran, std::vector<std::string>{std::string(kSort)});
  }
}

struct CommandFailureCase {
  const char* name;
  std::string command;
  bool fail;
  bool with_input;
  std::string expected_reason;
};

TEST(FakeCommandRunner, FailuresAreCommandFailedWithTheStatus) {
  // The first and last cases have their input file, so statuses 1 and 127 cannot stem from a
  // missing one.
  const CommandFailureCase cases[] = {
      {"ToldToFail", std::string(kSort), true, true,
       "sort < net_tree.tm1 > net_tree.tm2: exited with status 1"},
      {"MissingInput", std::string(kSort), false, false,
       "sort < net_tree.tm1 > net_tree.tm2: exited with status 2"},
      {"UnknownCommand", "ls", false, true, "ls: exited with status 127"},
  };
  for (const CommandFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem file_system;
    FakeCommandRunner commands(file_system);
    commands.fail = c.fail;
    if (c.with_input) file_system.files["net_tree.tm1"] = "a\n";
    try {
      commands.Run(c.command, Site::kRunSort);
      // Reached when Run returns normally; without it a command that wrongly succeeds would skip
      // the checks in the handler.
      ADD_FAILURE() << "no Failure thrown";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.error_number(), ErrorNumber::kCommandFailed);
      EXPECT_EQ(failure.site(), Site::kRunSort);
      EXPECT_EQ(failure.reason(), c.expected_reason);
    }
    EXPECT_EQ(commands.commands_ran, std::vector<std::string>{c.command});
    // All three failures come before the output is created.
    EXPECT_FALSE(file_system.Exists("net_tree.tm2"));
  }
}

TEST(MemoryFileSystem, InjectedErrorsAreConsumedOnce) {
  MemoryFileSystem file_system;
  file_system.files["a"] = "x";
  file_system.open_errors["a"] = EACCES;
  file_system.create_errors["a"] = EMFILE;
  file_system.delete_errors["a"] = EPERM;
  std::unique_ptr<ByteReader> reader;
  std::unique_ptr<ByteWriter> writer;

  EXPECT_EQ(file_system.OpenForReading("a", reader), EACCES);
  EXPECT_EQ(reader, nullptr);
  EXPECT_EQ(file_system.OpenForReading("a", reader), 0);
  EXPECT_NE(reader, nullptr);

  EXPECT_EQ(file_system.CreateForWriting("a", writer), EMFILE);
  // The failed creation must not have emptied the file; the successful one below does.
  EXPECT_EQ(file_system.files.at("a"), "x");
  EXPECT_EQ(file_system.CreateForWriting("a", writer), 0);
  EXPECT_EQ(file_system.files.at("a"), "");

  EXPECT_EQ(file_system.Delete("a"), EPERM);
  EXPECT_TRUE(file_system.Exists("a"));
  EXPECT_EQ(file_system.Delete("a"), 0);
  EXPECT_FALSE(file_system.Exists("a"));

  EXPECT_TRUE(file_system.open_errors.empty());
  EXPECT_TRUE(file_system.create_errors.empty());
  EXPECT_TRUE(file_system.delete_errors.empty());
  // One entry from two attempts: the failed one is not listed.
  EXPECT_EQ(file_system.created, std::vector<std::string>{"a"});
  EXPECT_EQ(file_system.deleted, std::vector<std::string>{"a"});
}

TEST(MemoryFileSystem, MissingFilesCannotBeOpenedOrDeleted) {
  MemoryFileSystem file_system;
  std::unique_ptr<ByteReader> reader;
  EXPECT_EQ(file_system.OpenForReading("none", reader), ENOENT);
  EXPECT_EQ(file_system.Delete("none"), ENOENT);
  EXPECT_TRUE(file_system.deleted.empty());
}

TEST(MemoryFileSystem, ReaderSeesTheContentOfOpeningTime) {
  MemoryFileSystem file_system;
  file_system.files["a"] = "old";
  std::unique_ptr<ByteReader> reader;
  ASSERT_EQ(file_system.OpenForReading("a", reader), 0);
  // Replaces the content while the reader is open; the reader goes on with its own copy.
  file_system.files["a"] = "new content";
  char buffer[16] = {};
  int error = 0;
  // The buffer is larger than the content, so the count is that of the bytes left; the next read
  // gives 0 with no error, a plain end of file.
  EXPECT_EQ(reader->Read(buffer, sizeof buffer, error), 3u);
  EXPECT_EQ(std::string(buffer, 3), "old");
  EXPECT_EQ(reader->Read(buffer, sizeof buffer, error), 0u);
  EXPECT_EQ(error, 0);
}

TEST(MemoryFileSystem, WritesLandAsTheyAreMadeUpToTheFaultLimit) {
  MemoryFileSystem file_system;
  file_system.write_faults["a"] = {.limit = 5, .error = ENOSPC};
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.CreateForWriting("a", writer), 0);
  EXPECT_EQ(writer->Write("abc", 3), 0);
  EXPECT_EQ(file_system.files.at("a"), "abc");
  // 3 + 2 bytes reach the limit of 5 exactly, which still fits.
  EXPECT_EQ(writer->Write("de", 2), 0);
  EXPECT_EQ(writer->Write("f", 1), ENOSPC);
  EXPECT_EQ(file_system.files.at("a"), "abcde");
  // Unlike an injected open error, a write fault is not used up by the first failure.
  EXPECT_EQ(writer->Write("g", 1), ENOSPC);
  EXPECT_EQ(file_system.files.at("a"), "abcde");
  // Close succeeds even after failed writes, as it has nothing left to write.
  EXPECT_EQ(writer->Close(), 0);
}

TEST(MemoryFileSystem, PartOfAWriteFitsBeforeTheLimit) {
  MemoryFileSystem file_system;
  file_system.write_faults["a"] = {.limit = 4, .error = EFBIG};
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.CreateForWriting("a", writer), 0);
  // The file is empty, so 4 of the 6 bytes fit; they stay in the file although the call reports
  // the error.
  EXPECT_EQ(writer->Write("abcdef", 6), EFBIG);
  EXPECT_EQ(file_system.files.at("a"), "abcd");
}

}  // namespace
}  // namespace net_tree
