#include "driver/banner.h"

#include <gtest/gtest.h>

#include "platform/memory_platform.h"
#include "platform/test_text.h"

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
  void SetUp() override {
    memory_.files.CreateForWriting(kTreeFileSlot, "net_tree.txt", Site::kCreateTreeFile);
  }
  std::string TreeFile() {
    memory_.files.Close(kTreeFileSlot, Site::kCloseTreeFile);
    return memory_.file_system.files["net_tree.txt"];
  }
  MemoryPlatform memory_;
};

TEST_F(BannerTest, ClearsThenWritesConsoleLinesThenFileLines) {
  ShowBanner(memory_.platform, kTitle, kDate, 3);
  EXPECT_EQ(memory_.console.clear_count, 1);
  EXPECT_EQ(memory_.console.text, kExpectedBanner);
  EXPECT_EQ(TreeFile(), WithCrLf(kExpectedBanner));
}

TEST_F(BannerTest, FileNumberZeroOrBelowWritesConsoleOnly) {
  for (int file_number : {0, -1}) {
    ShowBanner(memory_.platform, kTitle, kDate, file_number);
  }
  EXPECT_EQ(memory_.console.text, std::string(kExpectedBanner) + std::string(kExpectedBanner));
  EXPECT_EQ(TreeFile(), "");
}

TEST_F(BannerTest, RuleMatchesTitleLength) {
  ShowBanner(memory_.platform, "", "d", 0);
  ShowBanner(memory_.platform, "abc", "d", 0);
  EXPECT_EQ(memory_.console.text.substr(0, 3), "\n\n\n");
  EXPECT_NE(memory_.console.text.find("abc\n===\n\nVersion dated d\n"), std::string::npos);
}

TEST_F(BannerTest, LegendGoesToConsoleThenTreeFile) {
  WriteModemLegend(memory_.platform);
  EXPECT_EQ(memory_.console.text, kExpectedLegend);
  EXPECT_EQ(TreeFile(), WithCrLf(kExpectedLegend));
}

}  // namespace
}  // namespace net_tree
