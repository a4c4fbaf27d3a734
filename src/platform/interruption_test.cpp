/*
 * Checks signal handling with real signals. The fixture's tests raise them in the test process and
 * read the shared flag afterwards, so each starts from known actions and needs the flag clear. The
 * tests of EndBySignal can't survive their own subject, so they run it in a child process and
 * judge the wait status.
 */
#include "platform/interruption.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/testing/in_temp_directory.h"
#include "platform/testing/saved_signals.h"

namespace net_tree {
namespace {

class InterruptionTest : public ::testing::Test {
 protected:
  const SavedSignals saved_;
};

TEST_F(InterruptionTest, CaughtSignalsAreNotedTheFirstOneKept) {
  // NoteInterruptSignals skips ignored signals, so one inherited as ignored would never be noted
  // here.
  for (const int signal_number : kInterruptSignals) SavedSignals::Set(signal_number, SIG_DFL);
  NoteInterruptSignals();
  EXPECT_EQ(NotedInterruption(), 0);
  EXPECT_NO_THROW(ThrowIfInterrupted());
  // raise returns only after the handler has run, so SIGTERM is in the flag before SIGINT arrives.
  raise(SIGTERM);
  raise(SIGINT);
  EXPECT_EQ(NotedInterruption(), SIGTERM);
  try {
    ThrowIfInterrupted();
    ADD_FAILURE() << "no Interruption thrown";
  } catch (const Interruption& interruption) {
    EXPECT_EQ(interruption.signal_number(), SIGTERM);
    EXPECT_STREQ(interruption.what(), "interrupted by SIGTERM");
  }
}

// Every signal that would end the process is noted instead, and named in the words of the
// standard error line.
TEST_F(InterruptionTest, EveryEndingSignalIsNotedAndNamed) {
  struct Case {
    int signal_number;
    const char* name;
  };
  const Case cases[] = {
      {SIGINT, "SIGINT"},   {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},   {SIGQUIT, "SIGQUIT"},
      {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"}, {SIGVTALRM, "SIGVTALRM"},
      {SIGPROF, "SIGPROF"}, {SIGXCPU, "SIGXCPU"},
  };
  // A signal added to kInterruptSignals without a row in this table fails here.
  ASSERT_EQ(std::size(cases), std::size(kInterruptSignals));
  for (const int signal_number : kInterruptSignals) SavedSignals::Set(signal_number, SIG_DFL);
  NoteInterruptSignals();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    raise(c.signal_number);
    EXPECT_EQ(NotedInterruption(), c.signal_number);
    EXPECT_EQ(SignalName(c.signal_number), c.name);
    // The first signal is kept, so without this SIGINT would still be noted when the SIGTERM row
    // is checked.
    ForgetInterruption();
  }
  EXPECT_EQ(SignalName(SIGWINCH), "signal " + std::to_string(SIGWINCH));
}

TEST_F(InterruptionTest, NoCallRestartsAndIgnoredSignalsStay) {
  SavedSignals::Set(SIGINT, SIG_DFL);
  SavedSignals::Set(SIGHUP, SIG_IGN);
  SavedSignals::Set(SIGUSR2, SIG_IGN);
  NoteInterruptSignals();
  struct sigaction action {};
  sigaction(SIGINT, nullptr, &action);
  EXPECT_NE(action.sa_handler, SIG_DFL);
  EXPECT_EQ(action.sa_flags & SA_RESTART, 0);
  for (const int ignored : {SIGHUP, SIGUSR2}) {
    sigaction(ignored, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
    // An ignored signal is discarded on arrival: the flag stays 0 and the process lives on.
    raise(ignored);
  }
  EXPECT_EQ(NotedInterruption(), 0);
}

TEST(EndBySignalDeathTest, EndsByItEvenWhenCaughtAndBlocked) {
  // The handlers and the signal mask change only in the child. A SIGHUP that stayed blocked would
  // give an ordinary exit status, which KilledBySignal rejects.
  EXPECT_EXIT(
      {
        NoteInterruptSignals();
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGHUP);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
        EndBySignal(SIGHUP);
      },
      ::testing::KilledBySignal(SIGHUP), "");
}

// Ended by the signal itself and not by its core dump.
bool KilledBySignalWithoutCore(int exit_status) {
  // WIFSIGNALED comes first because the other two macros mean something only for a process ended
  // by a signal.
  return WIFSIGNALED(exit_status) && WTERMSIG(exit_status) == SIGQUIT && !WCOREDUMP(exit_status);
}

using EndBySignalCoreDeathTest = InTempDirectory;

// SIGQUIT's default action dumps core wherever the core size limit allows it; the run's
// directory gets no core file all the same.
TEST_F(EndBySignalCoreDeathTest, CoreDumpingSignalLeavesNoCore) {
  // The soft limit is raised to the hard one, the most an unprivileged process may set, so that an
  // inherited soft limit of 0 can't make the test pass by itself.
  EXPECT_EXIT(
      {
        struct rlimit core_size {};
        getrlimit(RLIMIT_CORE, &core_size);
        core_size.rlim_cur = core_size.rlim_max;
        setrlimit(RLIMIT_CORE, &core_size);
        NoteInterruptSignals();
        EndBySignal(SIGQUIT);
      },
      KilledBySignalWithoutCore, "");
  EXPECT_TRUE(std::filesystem::is_empty(directory_));
}

}  // namespace
}  // namespace net_tree
