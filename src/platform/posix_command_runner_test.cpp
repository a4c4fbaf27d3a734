#include "platform/posix_command_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/interruption.h"
#include "platform/testing/expect_failure.h"
#include "platform/testing/in_temp_directory.h"
#include "platform/testing/saved_signals.h"

namespace net_tree {
namespace {

using PosixRunner = InTempDirectory;

TEST_F(PosixRunner, SucceedingCommandGivesItsFirstErrorLine) {
  PosixCommandRunner commands;
  EXPECT_EQ(commands.Run("true", Site::kRunSort), "");
  EXPECT_EQ(commands.Run("echo warning >&2; echo more >&2", Site::kRunSort), "warning");
}

struct CommandCase {
  const char* command;
  std::string expected_reason;
};

void ExpectCommandFailures(const std::vector<CommandCase>& cases) {
  PosixCommandRunner commands;
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.command);
    ExpectFailure([&] { commands.Run(c.command, Site::kRunSort); }, ErrorNumber::kCommandFailed,
                  Site::kRunSort, c.expected_reason);
  }
}

TEST_F(PosixRunner, FailingCommandsAreCommandFailures) {
  ExpectCommandFailures({
      {"exit 3", "exit 3: exited with status 3"},
      {"kill -9 $$", "kill -9 $$: killed by signal 9"},
      // The inner shell's death reaches us as the outer shell's status 128 + 15, and the outer
      // shell says what ended it.
      {"sh -c 'kill -15 $$'", "sh -c 'kill -15 $$': killed by signal 15: Terminated"},
      {"exit 255", "exit 255: exited with status 255"},
      // A PATH of its own, since a directory on ours that we may not search changes the words.
      {"PATH=/nonexistent no_such_command_here",
       "PATH=/nonexistent no_such_command_here: exited with status 127: "
       "sh: 1: no_such_command_here: not found"},
  });
}

TEST_F(PosixRunner, KeepsTheErrorOutputsFirstLineUpTo200Bytes) {
  ExpectCommandFailures({
      {"printf 'first\\nsecond\\n' >&2; exit 2",
       "printf 'first\\nsecond\\n' >&2; exit 2: "
       "exited with status 2: first"},
      {"printf 'ab' >&2; sleep 0.1; printf 'c\\nd' >&2; exit 1",
       "printf 'ab' >&2; sleep 0.1; printf 'c\\nd' >&2; exit 1: exited with status 1: abc"},
      {"printf 'last words' >&2; exit 1",
       "printf 'last words' >&2; exit 1: exited with status 1: last words"},
      {"printf '\\nsecond\\n' >&2; exit 1",
       "printf '\\nsecond\\n' >&2; exit 1: exited with status 1"},
      {"head -c 300 /dev/zero | tr '\\0' a >&2; exit 1",
       "head -c 300 /dev/zero | tr '\\0' a >&2; exit 1: exited with status 1: " +
           std::string(200, 'a')},
      // A megabyte would fill the pipe many times over: it is drained while the command runs.
      // (Should it not be, the timeout ends the command, with a reason of its own.)
      {"timeout 20 sh -c 'yes sort: busy | head -c 1048576 >&2; exit 3'",
       "timeout 20 sh -c 'yes sort: busy | head -c 1048576 >&2; exit 3': exited with status 3: "
       "sort: busy"},
      // Standard error closed early: the wait goes on to the command's end.
      {"exec 2>&-; sleep 0.1; exit 4", "exec 2>&-; sleep 0.1; exit 4: exited with status 4"},
  });
}

TEST_F(PosixRunner, ChildsErrorOutputGoesNowhereElse) {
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
                "echo noise >&2; no_such_command_here: exited with status 127: noise");
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(ReadFile("stderr.txt"), "");
}

TEST_F(PosixRunner, ChildInOurGroupNoSignalBlockedOrIgnored) {
  const SavedSignals saved;
  // What the program does for itself: SIGPIPE and SIGXFSZ ignored, the interrupt signals
  // caught; and as if it had been started with SIGHUP ignored, and with SIGTERM blocked.
  SavedSignals::Set(SIGPIPE, SIG_IGN);
  SavedSignals::Set(SIGXFSZ, SIG_IGN);
  SavedSignals::Set(SIGHUP, SIG_IGN);
  NoteInterruptSignals();
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigprocmask(SIG_BLOCK, &term, nullptr);
  PosixCommandRunner commands;
  // The process group is field 5 of /proc/PID/stat. The mask is read by the child itself, as
  // a shell that waits for a command blocks signals for a moment. SigIgn shows signal N as bit
  // N - 1; of signals 1 to 31 (the C library keeps two of its own above them) only SIGHUP (1)
  // is left ignored: a signal the program was started with ignored stays so.
  EXPECT_NO_THROW(commands.Run(
      "test \"$(cut -d' ' -f5 /proc/$$/stat)\" = " + std::to_string(getpgrp()), Site::kRunSort));
  EXPECT_NO_THROW(
      commands.Run("exec grep -q '^SigBlk:[[:space:]]*0*$' /proc/self/status", Site::kRunSort));
  EXPECT_NO_THROW(
      commands.Run("ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status); "
                   "test $(( 0x$ignored & 0x7fffffff )) = 1",
                   Site::kRunSort));
}

// Waits, a bounded time, for a command to write its pid into `name`; gives it, or 0.
pid_t PidFrom(const std::string& name) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    std::ifstream file(name);
    pid_t pid = 0;
    if (file >> pid && file.peek() == '\n') return pid;
    usleep(10'000);
  }
  return 0;
}

// Gone, or ended and waiting for a parent that is not this process to reap it.
bool HasEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_field;
  std::string name;
  char state = 0;
  if (!(stat >> pid_field >> name >> state)) return true;
  return state == 'Z' || state == 'X';
}

TEST_F(PosixRunner, NotedSignalEndsTheCommandAndWhatItStarted) {
  const SavedSignals saved;
  PosixCommandRunner commands;
  // The sleepers are the shell's child and its grandchild, in the shell's process group.
  std::unique_ptr<RunningCommand> command = commands.Start(
      "sleep 30 & echo $! > sleeper.tmp; mv sleeper.tmp sleeper; "
      "sh -c 'sleep 30 & echo $! > deep.tmp; mv deep.tmp deep; wait' & "
      "echo $$ > shell.tmp; mv shell.tmp shell; wait",
      Site::kRunSort);
  const pid_t shell = PidFrom("shell");
  const pid_t sleeper = PidFrom("sleeper");
  const pid_t deep_sleeper = PidFrom("deep");
  ASSERT_NE(shell, 0);
  ASSERT_NE(sleeper, 0);
  ASSERT_NE(deep_sleeper, 0);
  NoteInterruption(SIGTERM);
  try {
    command->Wait();
    ADD_FAILURE() << "the wait went on after the signal";
  } catch (const Interruption& interruption) {
    EXPECT_EQ(interruption.signal_number(), SIGTERM);
    EXPECT_STREQ(interruption.what(), "interrupted by SIGTERM");
  }
  // The shell was ours to reap; the sleepers are reaped by others.
  EXPECT_EQ(kill(shell, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  for (const pid_t pid : {sleeper, deep_sleeper}) {
    for (int attempt = 0; attempt < 500 && !HasEnded(pid); ++attempt) usleep(10'000);
    EXPECT_TRUE(HasEnded(pid)) << pid;
    if (!HasEnded(pid)) kill(pid, SIGKILL);
  }
}

TEST_F(PosixRunner, SignalNotedAsTheCommandEndedWinsOverIt) {
  // As when a terminal's Ctrl-C reaches the whole process group: the command has ended by the
  // time the wait begins, and the program has noted the signal.
  const SavedSignals saved;
  PosixCommandRunner commands;
  std::unique_ptr<RunningCommand> command =
      commands.Start("echo $$ > shell.tmp; mv shell.tmp shell; exit 3", Site::kRunSort);
  const pid_t shell = PidFrom("shell");
  ASSERT_NE(shell, 0);
  for (int attempt = 0; attempt < 500 && !HasEnded(shell); ++attempt) usleep(10'000);
  ASSERT_TRUE(HasEnded(shell));
  NoteInterruption(SIGINT);
  try {
    command->Wait();
    ADD_FAILURE() << "the wait returned";
  } catch (const Interruption& interruption) {
    EXPECT_EQ(interruption.signal_number(), SIGINT);
  }
}

TEST_F(PosixRunner, SignalDuringTheWaitEndsIt) {
  for (const int signal_number : {SIGINT, SIGUSR1}) {
    SCOPED_TRACE(SignalName(signal_number));
    const SavedSignals saved;
    NoteInterruptSignals();
    PosixCommandRunner commands;
    std::unique_ptr<RunningCommand> command =
        commands.Start("echo $$ > shell.tmp; mv shell.tmp shell; exec sleep 30", Site::kRunSort);
    // Whether the signal comes before the wait or during it, the wait ends the same way.
    const pthread_t waiter = pthread_self();
    std::thread signaller([waiter, signal_number] {
      if (PidFrom("shell") != 0) pthread_kill(waiter, signal_number);
    });
    try {
      command->Wait();
      ADD_FAILURE() << "the wait went on after the signal";
    } catch (const Interruption& interruption) {
      EXPECT_EQ(interruption.signal_number(), signal_number);
    }
    signaller.join();
    const pid_t shell = PidFrom("shell");
    EXPECT_EQ(kill(shell, 0), -1);
    EXPECT_EQ(std::remove("shell"), 0);
  }
}

TEST_F(PosixRunner, DroppingAStartedCommandEndsIt) {
  PosixCommandRunner commands;
  std::unique_ptr<RunningCommand> command =
      commands.Start("echo $$ > shell.tmp; mv shell.tmp shell; exec sleep 30", Site::kRunSort);
  const pid_t shell = PidFrom("shell");
  ASSERT_NE(shell, 0);
  command.reset();
  EXPECT_EQ(kill(shell, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST_F(PosixRunner, WaitEndsWithTheShellThoughAChildHoldsStderr) {
  // The background child keeps the pipe's write end open; the wait must not wait for it. Should
  // it, the watchdog ends the child after a while, and the test fails instead of hanging.
  PosixCommandRunner commands;
  std::atomic<bool> returned = false;
  std::atomic<bool> watchdog_fired = false;
  std::thread watchdog([&] {
    for (int tick = 0; tick < 2000 && !returned; ++tick) usleep(10'000);
    if (!returned) {
      watchdog_fired = true;
      if (const pid_t sleeper = PidFrom("sleeper")) kill(sleeper, SIGKILL);
    }
  });
  EXPECT_EQ(commands.Run("sleep 1000 & echo $! > sleeper.tmp; mv sleeper.tmp sleeper; "
                         "echo said >&2; exit 0",
                         Site::kRunSort),
            "said");
  returned = true;
  watchdog.join();
  EXPECT_FALSE(watchdog_fired);
  if (const pid_t sleeper = PidFrom("sleeper")) kill(sleeper, SIGKILL);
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

TEST_F(PosixRunner, ChildRunsUnderLcAllCOnlyAndKeepsTheRest) {
  const ScopedVariable locale("LC_ALL", "en_US.UTF-8");
  const ScopedVariable probe("NET_TREE_PROBE", "kept");
  PosixCommandRunner commands;
  EXPECT_NO_THROW(commands.Run("test \"$LC_ALL\" = C", Site::kRunSort));
  EXPECT_NO_THROW(commands.Run("test \"$NET_TREE_PROBE\" = kept", Site::kRunSort));
  EXPECT_NO_THROW(commands.Run("test \"$(env | grep -c '^LC_ALL=')\" = 1", Site::kRunSort));
  // Our own environment is left as it was.
  EXPECT_STREQ(std::getenv("LC_ALL"), "en_US.UTF-8");
}

TEST_F(PosixRunner, SortCommandOrdersByPlainBytes) {
  // By bytes a blank sorts before a letter, so "  b" comes before " a"; a collation that
  // passes over blanks would put " a" first.
  WriteFile("keys", " a\r\n  b\r\n    1\r\n\xB3\r\nz\r\n");
  PosixCommandRunner commands;
  commands.Run("sort < keys > sorted", Site::kRunSort);
  EXPECT_EQ(ReadFile("sorted"), "    1\r\n  b\r\n a\r\nz\r\n\xB3\r\n");
}

TEST_F(PosixRunner, ShellThatCannotStartIsAFailure) {
  // A variable longer than any one string that exec takes (128 KiB) stops the shell's start.
  const ScopedVariable huge("NET_TREE_PROBE", std::string(200'000, 'x').c_str());
  PosixCommandRunner commands;
  ExpectFailure([&] { commands.Run("true", Site::kRunSort); }, ErrorNumber::kCommandFailed,
                Site::kRunSort, "cannot start /bin/sh: " + DescribeErrno(E2BIG));
}

// A command that writes past its file size limit is ended by SIGXFSZ with its file at the
// limit, and cannot raise that limit, soft or hard; the program's own limit is as it was, and
// a smaller one of its own stays.
TEST_F(PosixRunner, CommandIsStoppedAtItsFileSizeLimit) {
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &own), 0);
  PosixCommandRunner commands;
  ExpectFailure([&] { commands.Run("head -c 1000000 /dev/zero > big", 4096, Site::kRunSort); },
                ErrorNumber::kCommandFailed, Site::kRunSort,
                "head -c 1000000 /dev/zero > big: killed by signal " + std::to_string(SIGXFSZ) +
                    ": File size limit exceeded");
  EXPECT_EQ(ReadFile("big").size(), 4096u);
  EXPECT_NO_THROW(
      commands.Run("exec grep -q '^Max file size  *4096  *4096  *bytes' /proc/self/limits", 4096,
                   Site::kRunSort));
  rlimit after{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &after), 0);
  EXPECT_EQ(after.rlim_cur, own.rlim_cur);
  EXPECT_EQ(after.rlim_max, own.rlim_max);
  EXPECT_NO_THROW(commands.Run("head -c 100000 /dev/zero > fits", 200000, Site::kRunSort));
  EXPECT_EQ(ReadFile("fits").size(), 100000u);

  rlimit lowered = own;
  lowered.rlim_cur = 8192;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
  const auto cut_at_own_limit = [&] {
    commands.Run("head -c 100000 /dev/zero > own", 200000, Site::kRunSort);
  };
  EXPECT_THROW(cut_at_own_limit(), Failure);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &own), 0);
  EXPECT_EQ(ReadFile("own").size(), 8192u);
}

}  // namespace
}  // namespace net_tree
