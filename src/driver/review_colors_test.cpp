#include "driver/review_colors.h"

#include <gtest/gtest.h>

namespace net_tree {
namespace {

TEST(ReviewColors, AutoOnlyOnATerminalWithoutNoColor) {
  struct Case {
    ColorChoice choice;
    bool terminal;
    const char* no_color;
    bool expected;
  };
  const Case cases[] = {
      {ColorChoice::kAuto, true, nullptr, true}, {ColorChoice::kAuto, true, "", true},
      {ColorChoice::kAuto, true, "1", false},    {ColorChoice::kAuto, false, nullptr, false},
      {ColorChoice::kAlways, false, "1", true},  {ColorChoice::kNever, true, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.choice) << c.terminal
                                    << (c.no_color ? c.no_color : "unset"));
    EXPECT_EQ(ColorsOn(c.choice, c.terminal, c.no_color), c.expected);
  }
}

// The word is looked for after the list's name, which may hold it too.
TEST(ReviewColors, CheckLineErrorWordInRed) {
  EXPECT_EQ(ColorCheckLine("a.net:15: <Error> Node   37: No Server listed\n", "a.net"),
            "a.net:15: \x1b[31m<Error>\x1b[0m Node   37: No Server listed\n");
  EXPECT_EQ(ColorCheckLine("<Error>:3: new: <Error> Node 1\n", "<Error>"),
            "<Error>:3: new: \x1b[31m<Error>\x1b[0m Node 1\n");
  EXPECT_EQ(ColorCheckLine("a.net: 2 node lines\n", "a.net"), "a.net: 2 node lines\n");
}

// Each change's mark, and nothing of the summary, even one that begins like a mark.
TEST(ReviewColors, DiffMarksEachInItsColour) {
  EXPECT_EQ(ColorDiffText("+ 5 H: 1 5\n- 6 V: was 1 6\n~ 7: 1 7, was 1 2 7\n* 8: D, was H\n"
                          "! a.net:3: <Error> x\n= b.net:4: <Error> y\n-x against b: 1 added\n"),
            "\x1b[32m+\x1b[0m 5 H: 1 5\n\x1b[31m-\x1b[0m 6 V: was 1 6\n"
            "\x1b[33m~\x1b[0m 7: 1 7, was 1 2 7\n\x1b[33m*\x1b[0m 8: D, was H\n"
            "\x1b[31m!\x1b[0m a.net:3: <Error> x\n\x1b[32m=\x1b[0m b.net:4: <Error> y\n"
            "-x against b: 1 added\n");
}

// Only the lines that name the node's standing, not a listed line that reads like one.
TEST(ReviewColors, NodeStandingLinesInBold) {
  EXPECT_EQ(ColorNodeText("a.net:4: node 5 in the tree\n   5 node 5 in the tree\nroute 1 5\n"
                          "a.net:9: node 5 not in the tree\nwhy: x\n",
                          "a.net", 5),
            "\x1b[1ma.net:4: node 5 in the tree\x1b[0m\n   5 node 5 in the tree\nroute 1 5\n"
            "\x1b[1ma.net:9: node 5 not in the tree\x1b[0m\nwhy: x\n");
  EXPECT_EQ(ColorNodeText("node 7: no line of a.net names it\n", "a.net", 7),
            "node 7: no line of a.net names it\n");
}

}  // namespace
}  // namespace net_tree
