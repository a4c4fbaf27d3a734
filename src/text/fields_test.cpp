/*
 * Pins the exact text the field functions give, blanks included. Number fields and text fields
 * each have one table that runs through both the string-returning and the appending form, and
 * number fields also through the pointer form, so that the forms cannot drift apart unnoticed.
 * Trimming, bare digits, node numbers and number items have short cases of their own.
 */
#include "text/fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace net_tree {
namespace {

TEST(TrimTrailingBlanksTest, RemovesOnlyTrailingBlanks) {
  // A tab ends the trimming: "HST\t  " loses its two blanks and keeps the tab.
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
  // The lowest 32-bit value, whose magnitude no 32-bit signed type holds; it is written as a
  // difference because 2147483648 alone does not fit such a type.
  EXPECT_EQ(NumberToText(-2147483647 - 1), "2147483648");
}

struct NumberFieldCase {
  int value;
  int width;
  std::string_view expected;
};

// The "-" takes a position like a digit: -999 just fills width 4, while -1000 needs five and
// becomes "%-1000 ", seven characters. Width 0 has no room even for "0", which gives "%0 ".
constexpr NumberFieldCase kNumberFieldCases[] = {
    {5, 4, "   5"},
    {1234, 4, "1234"},
    {0, 4, "   0"},
    {-12, 4, " -12"},
    {-999, 4, "-999"},
    {10000, 4, "%10000 "},
    {-1000, 4, "%-1000 "},
    {100, 2, "%100 "},
    {7, 2, " 7"},
    {-32768, 4, "%-32768 "},
    {2147483647, 4, "%2147483647 "},
    {-2147483647 - 1, 11, "-2147483648"},
    {-2147483647 - 1, 10, "%-2147483648 "},
    // Every length of digits, each just fitting its field and just too long for it.
    {0, 1, "0"},
    {9, 1, "9"},
    {10, 1, "%10 "},
    {99, 2, "99"},
    {999, 3, "999"},
    {1000, 3, "%1000 "},
    {9999, 4, "9999"},
    {12345, 5, "12345"},
    {123456, 5, "%123456 "},
    {654321, 6, "654321"},
    {1234567, 7, "1234567"},
    {99999999, 8, "99999999"},
    {100000000, 8, "%100000000 "},
    {12345678, 9, " 12345678"},
    {100000000, 9, "100000000"},
    {2147483647, 10, "2147483647"},
    {-999999999, 10, "-999999999"},
    {-1000000000, 10, "%-1000000000 "},
    {2147483647, 16, "      2147483647"},
    {-2147483647 - 1, 20, "         -2147483648"},
    {0, 0, "%0 "},
    {-1, 1, "%-1 "},
    {-1, 2, "-1"},
};

TEST(NumberFieldTest, RightAlignsOrOverflows) {
  for (const auto& c : kNumberFieldCases) {
    EXPECT_EQ(NumberField(c.value, c.width), c.expected) << c.value << " in " << c.width;
  }
}

// The appended field must follow what is already in the string, which stays untouched.
TEST(NumberFieldTest, AppendingFormAddsTheSameField) {
  for (const auto& c : kNumberFieldCases) {
    std::string empty;
    AppendNumberField(empty, c.value, c.width);
    EXPECT_EQ(empty, c.expected) << c.value << " in " << c.width;

    std::string text = "Node";
    AppendNumberField(text, c.value, c.width);
    EXPECT_EQ(text, "Node" + std::string(c.expected)) << c.value << " in " << c.width;
  }
}

// Written into its room, the field takes exactly its own bytes: what follows it stays.
TEST(NumberFieldTest, PutWritesOnlyTheFieldIntoItsRoom) {
  for (const auto& c : kNumberFieldCases) {
    // One byte past the room serves as a guard. For 5 in width 4 that makes 14 bytes: four hold
    // the field and ten must still be '#', so the unused room may not serve as scratch space
    // either.
    std::string room(NumberFieldRoom(c.width) + 1, '#');
    const char* const end = PutNumberField(room.data(), c.value, c.width);
    const auto length = static_cast<std::size_t>(end - room.data());
    EXPECT_EQ(room.substr(0, length), c.expected) << c.value << " in " << c.width;
    EXPECT_EQ(room.substr(length), std::string(room.size() - length, '#'))
        << c.value << " in " << c.width;
  }
}

// An overflow shifts what follows: 100 in width 2 takes five positions, "%100 ", so the field of
// -5 starts at offset 9 instead of 6.
TEST(NumberFieldTest, AppendsFieldsOneAfterAnother) {
  std::string text;
  AppendNumberField(text, 27, 4);
  AppendNumberField(text, 100, 2);
  AppendNumberField(text, -5, 4);
  EXPECT_EQ(text, "  27%100   -5");
}

// Node numbers are 16 bits wide, so the longest overflow is that of -32768: eight characters.
TEST(NumberFieldTest, NodeNumbersTakeFourPositions) {
  const struct {
    std::int16_t node_number;
    std::string_view field;
  } cases[] = {
      {1, "   1"},    {0, "   0"},        {23, "  23"},       {9999, "9999"},       {-12, " -12"},
      {-999, "-999"}, {10000, "%10000 "}, {-1000, "%-1000 "}, {-32768, "%-32768 "},
  };
  // What stands before the field stays as it is.
  for (const auto& number : cases) {
    std::string text = "x";
    AppendNodeNumber(text, number.node_number);
    std::string expected = "x";
    expected += number.field;
    EXPECT_EQ(text, expected) << number.node_number;
  }
}

struct TextFieldCase {
  std::string_view text;
  int width;
  std::string_view expected;
};

// A cut keeps the front, so "{H}x" in 3 gives "{H}"; width 0 gives an empty field whatever the
// text.
constexpr TextFieldCase kTextFieldCases[] = {
    {"{H}", 3, "{H}"}, {"{H}x", 3, "{H}"}, {"a", 3, "a  "}, {"", 3, "   "}, {"abc", 0, ""},
};

TEST(TextFieldTest, LeftAlignsCutsAndPads) {
  for (const auto& c : kTextFieldCases) {
    EXPECT_EQ(TextField(c.text, c.width), c.expected) << '"' << c.text << "\" in " << c.width;
  }
}

TEST(TextFieldTest, AppendingFormAddsTheSameField) {
  for (const auto& c : kTextFieldCases) {
    std::string empty;
    AppendTextField(empty, c.text, c.width);
    EXPECT_EQ(empty, c.expected) << '"' << c.text << "\" in " << c.width;

    // The text already ends in blanks, which must survive: the new field starts after them, at
    // offset 8.
    std::string text = "  27    ";
    AppendTextField(text, c.text, c.width);
    EXPECT_EQ(text, "  27    " + std::string(c.expected)) << '"' << c.text << "\" in " << c.width;
  }
}

TEST(NumberItemTest, HasSignPositionAndTrailingBlank) {
  EXPECT_EQ(NumberItem(53), " 53 ");
  EXPECT_EQ(NumberItem(0), " 0 ");
  EXPECT_EQ(NumberItem(-7), "-7 ");
  // Beyond the 32-bit signed range: an item takes a 64-bit value, unlike a number field.
  EXPECT_EQ(NumberItem(4294967295), " 4294967295 ");
  // The widest items fill kNumberItemRoom exactly.
  EXPECT_EQ(NumberItem(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808 ");
  EXPECT_EQ(NumberItem(std::numeric_limits<std::int64_t>::max()), " 9223372036854775807 ");
}

}  // namespace
}  // namespace net_tree
