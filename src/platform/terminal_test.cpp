/*
 * Checks the TERM rule alone against a table of strings, then the whole query against real
 * descriptors: a pipe, and a pseudo-terminal whose width the fixture sets so that the expected
 * count is known.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace net_tree {
namespace {

struct TermCase {
  const char* term;
  bool can_clear;
};

TEST(TerminalTypeCanClear, AllButAnUnsetEmptyOrDumbType) {
  // The comparison is exact, so "DUMB", "dumb-emacs" and " dumb" all count as types that can
  // clear.
  const TermCase cases[] = {
      {nullptr, false}, {"", false},    {"dumb", false},      {"xterm", true}, {"linux", true},
      {"vt100", true},  {"DUMB", true}, {"dumb-emacs", true}, {" dumb", true}, {"screen", true},
  };
  for (const TermCase& c : cases) {
    EXPECT_EQ(TerminalTypeCanClear(c.term), c.can_clear) << (c.term ? c.term : "(unset)");
  }
}

TEST(QueryTerminal, APipeIsNoTerminalWhateverTermSays) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // "xterm" passes the type check, so can_clear can be false here only because the descriptor is
  // no terminal.
  const TerminalTraits traits = QueryTerminal(fds[1], "xterm");
  EXPECT_EQ(traits.columns, std::nullopt);
  EXPECT_FALSE(traits.can_clear);
  close(fds[0]);
  close(fds[1]);
}

// The terminal side of a pseudo-terminal pair, 37 columns wide; closed again at the end.
class PseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // O_NOCTTY keeps the pair from becoming the controlling terminal of the test process.
    controller_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (controller_ < 0) GTEST_SKIP() << "no pseudo-terminals here";
    // The terminal side can be opened only after it has been granted and unlocked.
    ASSERT_EQ(grantpt(controller_), 0);
    ASSERT_EQ(unlockpt(controller_), 0);
    terminal_ = open(ptsname(controller_), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal_, 0);
    winsize size{};
    size.ws_col = 37;
    size.ws_row = 12;
    ASSERT_EQ(ioctl(terminal_, TIOCSWINSZ, &size), 0);
  }
  void TearDown() override {
    if (terminal_ >= 0) close(terminal_);
    if (controller_ >= 0) close(controller_);
  }

  // -1 marks a descriptor that was not opened: TearDown runs even when SetUp skips or fails, and
  // closes only what is there.
  int controller_ = -1;
  int terminal_ = -1;
};

TEST_F(PseudoTerminal, GivesItsWidthAndClearsUnlessTheTypeIsDumb) {
  const TerminalTraits xterm = QueryTerminal(terminal_, "xterm");
  EXPECT_EQ(xterm.columns, 37);
  EXPECT_TRUE(xterm.can_clear);
  const TerminalTraits dumb = QueryTerminal(terminal_, "dumb");
  EXPECT_EQ(dumb.columns, 37);
  EXPECT_FALSE(dumb.can_clear);
  EXPECT_FALSE(QueryTerminal(terminal_, nullptr).can_clear);
}

}  // namespace
}  // namespace net_tree
