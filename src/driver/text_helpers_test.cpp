/*
 * Pins the exact strings the text helpers return, blanks included. Helpers with many edge cases
 * run through tables of input and expected text, the others through single checks.
 */
#include "driver/text_helpers.h"

#include <gtest/gtest.h>

namespace net_tree {
namespace {

// Only the blank character is cut: a tab stays and ends the trimming, so "HST\t  " loses just its
// last two characters.
TEST(TrimTrailingBlanksTest, RemovesOnlyTrailingBlanks) {
  const struct {
    std::string_view input;
    std::string_view expected;
  } cases[] = {
      {"", ""},           {"     ", ""},        {"HST   ", "HST"}, {"  HST", "  HST"},
      {"HST\t", "HST\t"}, {"HST\t  ", "HST\t"}, {"a b  ", "a b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimTrailingBlanks(c.input), c.expected) << '"' << c.input << '"';
  }
}

TEST(NumberToTextTest, GivesBareDigits) {
  EXPECT_EQ(NumberToText(0), "0");
  EXPECT_EQ(NumberToText(7), "7");
  EXPECT_EQ(NumberToText(1000), "1000");
  EXPECT_EQ(NumberToText(-5), "5");
  // The lowest int is written as a subtraction because 2147483648 does not fit a 32-bit int.
  EXPECT_EQ(NumberToText(-2147483647 - 1), "2147483648");
}

TEST(NumberFieldTest, RightAlignsOrOverflows) {
  const struct {
    int value;
    int width;
    std::string_view expected;
  } cases[] = {
      {5, 4, "   5"},    {1234, 4, "1234"},       {0, 4, "   0"},        {-12, 4, " -12"},
      {-999, 4, "-999"}, {10000, 4, "%10000 "},   {-1000, 4, "%-1000 "}, {100, 2, "%100 "},
      {7, 2, " 7"},      {-32768, 4, "%-32768 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberField(c.value, c.width), c.expected) << c.value << " in " << c.width;
  }
}

TEST(TextFieldTest, LeftAlignsCutsAndPads) {
  EXPECT_EQ(TextField("{H}", 3), "{H}");
  EXPECT_EQ(TextField("{H}x", 3), "{H}");
  EXPECT_EQ(TextField("a", 3), "a  ");
  EXPECT_EQ(TextField("", 3), "   ");
}

TEST(NumberItemTest, HasSignPositionAndTrailingBlank) {
  EXPECT_EQ(NumberItem(53), " 53 ");
  EXPECT_EQ(NumberItem(0), " 0 ");
  EXPECT_EQ(NumberItem(-7), "-7 ");
  // This value needs more than 32 signed bits, so the check fails if the parameter is ever
  // narrowed.
  EXPECT_EQ(NumberItem(4294967295), " 4294967295 ");
}

}  // namespace
}  // namespace net_tree
