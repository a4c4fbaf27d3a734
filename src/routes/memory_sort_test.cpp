/*
 * Checks the in-memory sort by running the sort command through the platform's command runner, so
 * that its definition, the files it touches and the status it ends with are tested together. The
 * input is net_tree.tm1 and the output net_tree.tm2.
 */
#include "routes/memory_sort.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/testing/expect_failure.h"
#include "routes/route_files.h"

namespace net_tree {
namespace {

struct SortCase {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(MemorySort, SortsLinesByUnsignedByteOrder) {
  // In the first case "ab" comes before "a\xB3" because 0x62 is less than 0xB3; compared as signed
  // chars, the high byte would be negative and come first.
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
    // A fresh platform for each case keeps the files created and commands run below to those of
    // that case.
    MemoryPlatform memory;
    DefineMemorySort(memory);
    memory.file_system.files["net_tree.tm1"] = c.input;
    memory.commands.Run(kSortCommand, Site::kRunSort);
    EXPECT_EQ(memory.file_system.files.at("net_tree.tm2"), c.expected);
    EXPECT_EQ(memory.file_system.files.at("net_tree.tm1"), c.input);
    EXPECT_EQ(memory.file_system.created, std::vector<std::string>{"net_tree.tm2"});
    EXPECT_EQ(memory.commands.commands_ran, std::vector<std::string>{std::string(kSortCommand)});
  }
}

TEST(MemorySort, FilesThatCannotBeUsedEndTheShellWithStatusTwo) {
  // Each platform fails at a later step than the one before: opening the input, creating the
  // output, writing to it.
  MemoryPlatform missing_input;
  MemoryPlatform output_refused;
  output_refused.file_system.files["net_tree.tm1"] = "a\n";
  output_refused.file_system.create_errors["net_tree.tm2"] = EACCES;
  MemoryPlatform disk_full;
  disk_full.file_system.files["net_tree.tm1"] = "a\n";
  disk_full.file_system.write_faults["net_tree.tm2"] = {.limit = 0, .error = ENOSPC};
  for (MemoryPlatform* memory : {&missing_input, &output_refused, &disk_full}) {
    DefineMemorySort(*memory);
    ExpectFailure([&] { memory->commands.Run(kSortCommand, Site::kRunSort); },
                  ErrorNumber::kCommandFailed, Site::kRunSort,
                  std::string(kSortCommand) + ": exited with status 2");
  }
  // The input is opened before the output is created, so a missing input leaves no output behind.
  EXPECT_FALSE(missing_input.file_system.Exists("net_tree.tm2"));
  EXPECT_FALSE(output_refused.file_system.Exists("net_tree.tm2"));
  // The output was created before its write failed, so it remains, with nothing in it.
  EXPECT_EQ(disk_full.file_system.files.at("net_tree.tm2"), "");
}

}  // namespace
}  // namespace net_tree
