/*
 * Holds the direct writing and reading of key fields to the general number field functions.
 * Writing is compared over the whole 16-bit range, and reading is checked on every number that
 * fits four positions, then on odd fields where both readers must give the same value or both
 * overflow.
 */
#include "routes/key_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "driver/text_helpers.h"
#include "nodelist/numeric_field.h"

namespace net_tree {
namespace {

TEST(KeyFieldsTest, AppendsFourPositionNumberFields) {
  // The last three numbers need more than four characters and come out longer, with a percent sign
  // in front and a blank behind.
  const struct {
    std::int16_t node_number;
    std::string_view field;
  } cases[] = {
      {1, "   1"},    {0, "   0"},        {23, "  23"},       {9999, "9999"},       {-12, " -12"},
      {-999, "-999"}, {10000, "%10000 "}, {-1000, "%-1000 "}, {-32768, "%-32768 "},
  };
  for (const auto& number : cases) {
    // The text starts with "x" to show that the field is added after what is already there.
    std::string text = "x";
    AppendNodeNumber(text, number.node_number);
    EXPECT_EQ(text, std::string("x").append(number.field)) << number.node_number;
  }
}

TEST(KeyFieldsTest, AppendedFieldIsTheNumberFieldForEveryValue) {
  // The counter is an int because a 16-bit one could never pass the highest value and end the
  // loop.
  for (int value = std::numeric_limits<std::int16_t>::min();
       value <= std::numeric_limits<std::int16_t>::max(); ++value) {
    std::string text;
    AppendNodeNumber(text, static_cast<std::int16_t>(value));
    ASSERT_EQ(text, NumberField(value, 4)) << value;
  }
}

TEST(KeyFieldsTest, WrittenFieldsReadBackAsTheirNumber) {
  for (int value = -999; value <= 9999; ++value) {
    // The lead blank makes up the five-character field of a key: -999 is read back from " -999".
    std::string field = " ";
    AppendNodeNumber(field, static_cast<std::int16_t>(value));
    ASSERT_EQ(ReadKeyField(field, Site::kSortedFieldValue), value) << field;
  }
}

// The value, or nothing when reading the field fails with kOverflow at the given site.
template <typename Reader>
std::optional<std::int16_t> ValueOrOverflow(Reader read, std::string_view field) {
  try {
    return read(field, Site::kSortedFieldValue);
  } catch (const Failure& failure) {
    // A failure of another kind or at another site is reported here, though the result is still
    // nothing.
    EXPECT_EQ(failure.error_number(), ErrorNumber::kOverflow);
    EXPECT_EQ(failure.site(), Site::kSortedFieldValue);
    return std::nullopt;
  }
}

TEST(KeyFieldsTest, OtherFieldsFollowTheNumericFieldRule) {
  const std::string_view fields[] = {
      "",      "     ", "    -", "  - 1", " 1 2 ", "  007",  "99999", "32767", "32768",
      "-9999", " 1E2 ", " 1.5 ", " 2.5",  "&H10 ", "\t  12", "   1",  "1",     "12345",
  };
  for (const std::string_view field : fields) {
    EXPECT_EQ(ValueOrOverflow(ReadKeyField, field), ValueOrOverflow(ParseNumericField, field))
        << '"' << field << '"';
  }
  // Fixed values are checked too, since two readers that were wrong in the same way would still
  // agree above.
  EXPECT_EQ(ReadKeyField("  007", Site::kSortedFieldValue), 7);
  EXPECT_EQ(ReadKeyField("   1", Site::kSortedFieldValue), 1);
}

}  // namespace
}  // namespace net_tree
