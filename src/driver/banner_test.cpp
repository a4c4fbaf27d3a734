/*
 * Pins the exact text of the banner and the modem legend on an in-memory platform. Each test makes
 * its calls, then compares the console text, where a line ends in "\n", and where a file is
 * involved the closed tree file, whose lines end in CR LF.
 */
#include "driver/banner.h"

#include <gtest/gtest.h>

#include "nodelist/tree_file_platform.h"
#include "platform/testing/test_text.h"

namespace net_tree {
namespace {

constexpr std::string_view kExpectedBanner =
    "Tarrowmesh Network Tree Version 6.0\n"
    "===================================\n"
    "\n"
    "Version dated 16th February 1992\n"
    "    Send net_tree.txt with your node list corrections\n"
    "    to the keeper of your network's bbslist.net.\n"
    "\n";

// Later codes stand under the first: "Modem Types: " has 13 characters, so 13 blanks lead each
// following line.
constexpr std::string_view kExpectedLegend =
    "Modem Types: {D} HST/V32 Dual Standard\n"
    "             {H} HST\n"
    "             {V} V32\n"
    "             {C} CompuCom\n"
    "             {2} 2400\n"
    "             {1} 1200\n"
    "             {?} Unknown\n"
    "\n";

class BannerTest : public ::testing::Test {
 protected:
  TreeFilePlatform memory_;
};

TEST_F(BannerTest, ClearsThenWritesConsoleLinesThenFileLines) {
  ShowBanner(memory_.console, kTitle, kDate, &memory_.tree_file);
  EXPECT_EQ(memory_.console.clear_count, 1);
  EXPECT_EQ(memory_.console.text, kExpectedBanner);
  EXPECT_EQ(memory_.ClosedTreeFile(), WithCrLf(kExpectedBanner));
}

// A null file makes ShowBanner return after the console lines, so the tree file stays empty.
TEST_F(BannerTest, WithoutAFileWritesConsoleOnly) {
  ShowBanner(memory_.console, kTitle, kDate, nullptr);
  EXPECT_EQ(memory_.console.clear_count, 1);
  EXPECT_EQ(memory_.console.text, kExpectedBanner);
  EXPECT_EQ(memory_.ClosedTreeFile(), "");
}

// An empty title gives an empty rule; with the fixed blank line, that makes three line ends. The
// second banner is searched for, since it follows the first in the same text.
TEST_F(BannerTest, RuleMatchesTitleLength) {
  ShowBanner(memory_.console, "", "d", nullptr);
  ShowBanner(memory_.console, "abc", "d", nullptr);
  EXPECT_EQ(memory_.console.text.substr(0, 3), "\n\n\n");
  EXPECT_NE(memory_.console.text.find("abc\n===\n\nVersion dated d\n"), std::string::npos);
}

TEST_F(BannerTest, LegendGoesToConsoleThenTreeFile) {
  WriteModemLegend(memory_.output);
  EXPECT_EQ(memory_.console.text, kExpectedLegend);
  EXPECT_EQ(memory_.ClosedTreeFile(), WithCrLf(kExpectedLegend));
}

}  // namespace
}  // namespace net_tree
