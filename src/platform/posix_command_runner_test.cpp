#include "platform/posix_command_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/expect_failure.h"
#include "platform/in_temp_directory.h"

namespace net_tree {
namespace {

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
    SCOPED_TRACE(c.command);
    ExpectFailure([&] { commands.Run(c.command, Site::kRunSort); }, ErrorNumber::kCommandFailed,
                  Site::kRunSort, c.expected_reason);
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
  ExpectFailure([&] { commands.Run("echo noise >&2; no_such_command_here", Site::kRunSort); },
                ErrorNumber::kCommandFailed, Site::kRunSort,
                "echo noise >&2; no_such_command_here: exited with status 127");
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(ReadFile("stderr.txt"), "");
}

// Sets an environment variable for one test and restores the old state afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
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
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(PosixCommandRunnerTest, ChildRunsUnderLcAllCOnlyAndKeepsTheRest) {
  const ScopedVariable locale("LC_ALL", "en_US.UTF-8");
  const ScopedVariable probe("NET_TREE_PROBE", "kept");
  PosixCommandRunner commands;
  EXPECT_NO_THROW(commands.Run("test \"$LC_ALL\" = C", Site::kRunSort));
  EXPECT_NO_THROW(commands.Run("test \"$NET_TREE_PROBE\" = kept", Site::kRunSort));
  EXPECT_NO_THROW(commands.Run("test \"$(env | grep -c '^LC_ALL=')\" = 1", Site::kRunSort));
  // Our own environment is left as it was.
  EXPECT_STREQ(std::getenv("LC_ALL"), "en_US.UTF-8");
}

TEST_F(PosixCommandRunnerTest, SortCommandOrdersByPlainBytes) {
  // By bytes a blank sorts before a letter, so "  b" comes before " a"; a collation that
  // passes over blanks would put " a" first.
  WriteFile("keys", " a\r\n  b\r\n    1\r\n\xB3\r\nz\r\n");
  PosixCommandRunner commands;
  commands.Run("sort < keys > sorted", Site::kRunSort);
  EXPECT_EQ(ReadFile("sorted"), "    1\r\n  b\r\n a\r\nz\r\n\xB3\r\n");
}

}  // namespace
}  // namespace net_tree
