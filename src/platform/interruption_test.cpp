#include "platform/interruption.h"

#include <gtest/gtest.h>

#include <csignal>

namespace net_tree {
namespace {

// The dispositions of the three signals, put back as they were at the end of a test.
class InterruptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], nullptr, &saved_[i]);
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
    ForgetInterruption();
  }
  static void SetDisposition(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }

  static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction saved_[3]{};
};

TEST_F(InterruptionTest, CaughtSignalsAreNotedTheFirstOneKept) {
  for (const int signal_number : kSignals) SetDisposition(signal_number, SIG_DFL);
  NoteInterruptSignals();
  EXPECT_EQ(NotedInterruption(), 0);
  EXPECT_NO_THROW(ThrowIfInterrupted());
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
  ForgetInterruption();
  raise(SIGHUP);
  EXPECT_EQ(NotedInterruption(), SIGHUP);
}

TEST_F(InterruptionTest, HandlerDoesNotRestartCallsAndLeavesIgnoredSignalsIgnored) {
  SetDisposition(SIGINT, SIG_DFL);
  SetDisposition(SIGHUP, SIG_IGN);
  NoteInterruptSignals();
  struct sigaction action {};
  sigaction(SIGINT, nullptr, &action);
  EXPECT_NE(action.sa_handler, SIG_DFL);
  EXPECT_EQ(action.sa_flags & SA_RESTART, 0);
  sigaction(SIGHUP, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_IGN);
  raise(SIGHUP);
  EXPECT_EQ(NotedInterruption(), 0);
}

TEST(SignalNameTest, NamesTheThreeAndNumbersTheRest) {
  EXPECT_EQ(SignalName(SIGINT), "SIGINT");
  EXPECT_EQ(SignalName(SIGTERM), "SIGTERM");
  EXPECT_EQ(SignalName(SIGHUP), "SIGHUP");
  EXPECT_EQ(SignalName(SIGUSR1), "signal " + std::to_string(SIGUSR1));
}

TEST(EndBySignalDeathTest, EndsByTheSignalEvenWhenItIsCaughtAndBlocked) {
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

}  // namespace
}  // namespace net_tree
