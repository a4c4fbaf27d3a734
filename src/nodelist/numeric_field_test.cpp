#include "nodelist/numeric_field.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/expect_failure.h"
#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {
namespace {

struct ValueCase {
  std::string_view field;
  std::int16_t value;
};

// A mismatch does not stop the loop, so one run shows all wrong cases of a table. The bars around
// the field make leading and trailing blanks visible.
void ExpectValues(std::span<const ValueCase> cases) {
  for (const ValueCase& value_case : cases) {
    EXPECT_EQ(ParseNumericField(value_case.field, Site::kNodeNumberField), value_case.value)
        << "field |" << value_case.field << "|";
  }
}

TEST(NumericField, FourCharacterFieldExamples) {
  // "12ab" stops at the first foreign letter and keeps 12, but "12E " is 0, since an exponent
  // letter without digits voids the whole number. In "- 12" the blank after the sign leaves no
  // mantissa digit.
  const ValueCase cases[] = {
      {"  12", 12}, {" 12", 12}, {"0012", 12}, {"12ab", 12}, {" 7.5", 8},
      {"ab12", 0},  {"- 12", 0}, {"12E ", 0},  {"    ", 0},  {"&H1F", 31},
  };
  ExpectValues(cases);
}

TEST(NumericField, RoundsHalfToEven) {
  // In "4.500001" the whole part is 4 and the first dropped digit is 5, and the later 1 tips it to
  // 5. "0.05" keeps the single digit 5 with its point at -1, which gives 0 at once. "32766.5" goes
  // to the even 32766 and so stays in range.
  const ValueCase cases[] = {
      {"2.5", 2},  {"3.5", 4},  {"-2.5", -2}, {"0.5", 0},   {"1.5", 2},         {"-0.5", 0},
      {"2.51", 3}, {"2.49", 2}, {"-3.5", -4}, {"-1.6", -2}, {"4.50000", 4},     {"4.500001", 5},
      {".5", 0},   {".51", 1},  {"0.05", 0},  {"9.5", 10},  {"32766.5", 32766},
  };
  ExpectValues(cases);
}

TEST(NumericField, RadixForms) {
  // A digit outside the radix ends the number: "&178" is octal 17, so 1 * 8 + 7 = 15, and the 8 is
  // left unread.
  const ValueCase cases[] = {
      {"&O17", 15}, {"&Q17", 15},  {"&17", 15}, {"&B101", 5},   {"&h1f", 31},      {"&o17", 15},
      {"&q17", 15}, {"&b101", 5},  {"&", 0},    {"&9", 0},      {"&HZZ", 0},       {"&B102", 2},
      {"&178", 15}, {"&Hff", 255}, {"&H", 0},   {" &777", 511}, {"&H7FFF", 32767},
  };
  ExpectValues(cases);
}

TEST(NumericField, ExponentForms) {
  // "15E-1" has digits 15 and its point at 2 - 1 = 1: whole part 1 is odd, so the dropped 5 rounds
  // it to 2. "25E-1" has the even whole part 2 and stays.
  const ValueCase cases[] = {
      {"1E3", 1000},      {"1D2", 100},        {"1e+2", 100},         {"1d-0", 1}, {"1E-1", 0},
      {"15E-1", 2},       {"25E-1", 2},        {".5E1", 5},           {"E5", 0},   {"12E", 0},
      {"12E+", 0},        {"12E-", 0},         {"0E999", 0},          {"-E5", 0},  {".E5", 0},
      {"1E-99999999", 0}, {"3.2767E4", 32767}, {"-3.2768E4", -32768}, {"5E-1", 0}, {"35E-1", 4},
  };
  ExpectValues(cases);
}

TEST(NumericField, SignsSeparatorsAndEdges) {
  // CR is not among the skipped characters, so "\r12" is 0 while "\t12" and "\n12" are 12. In the
  // last case the exponent cancels the 44 fraction places, which leaves 1.
  const ValueCase cases[] = {
      {"\t12", 12},
      {"\n12", 12},
      {" \t\n 12", 12},
      {"+5", 5},
      {"-5", -5},
      {"1.2.3", 1},
      {"32767", 32767},
      {"-32768", -32768},
      {"", 0},
      {"\r12", 0},
      {"1 2", 1},
      {"+-5", 0},
      {"-+5", 0},
      {"-", 0},
      {".", 0},
      {"-0", 0},
      {"0000000000000000000000012", 12},
      {"12\t", 12},
      {"0.00000000000000000000000000000000000000000001E44", 1},
  };
  ExpectValues(cases);
}

TEST(NumericField, LongDigitStringsStayExact) {
  // 2.5 followed by many zeros is still exactly halfway; a far-away 1 tips it up.
  const std::string halfway = "2.5" + std::string(500, '0');
  const std::string above_halfway = halfway + "1";
  EXPECT_EQ(ParseNumericField(halfway, Site::kServerField), 2);
  EXPECT_EQ(ParseNumericField(above_halfway, Site::kServerField), 3);
  EXPECT_EQ(ParseNumericField(std::string(400, '0') + "7", Site::kServerField), 7);
  // The point lands at 301 - 300 = 1, so only the leading 1 is whole. The range check must come
  // after the exponent is applied, or the 301 digits alone would overflow.
  EXPECT_EQ(ParseNumericField("1" + std::string(300, '0') + "E-300", Site::kServerField), 1);
}

struct OverflowCase {
  std::string_view field;
  Site site;
};

TEST(NumericField, BeyondSixteenBitsOverflowsAtTheCallersSite) {
  // "&H8000" is 32768 and must not wrap to -32768. The longest digit strings are held at 32769
  // while they are read, so they still end out of range.
  const OverflowCase cases[] = {
      {"1E5", Site::kNodeNumberField},
      {"32768", Site::kServerField},
      {"-32769", Site::kNodeNumberField},
      {"3.3E4", Site::kServerField},
      {"1E99", Site::kServerField},
      {"1E99999999", Site::kNodeNumberField},
      {"-1E99999999999999999999999999", Site::kServerField},
      {"32767.5", Site::kNodeNumberField},  // rounds to 32768
      {"-32768.6", Site::kServerField},
      {"&H8000", Site::kNodeNumberField},
      {"&HFFFFFFFFFFFFFFFFFFFFFFFF", Site::kServerField},
      {"123456789012345678901234567890", Site::kNodeNumberField},
  };
  for (const OverflowCase& overflow : cases) {
    SCOPED_TRACE(overflow.field);
    ExpectFailure([&] { ParseNumericField(overflow.field, overflow.site); }, ErrorNumber::kOverflow,
                  overflow.site, "number out of range: \"" + std::string(overflow.field) + "\"");
  }
}

// Route keys and tree cells hold node number fields behind a lead character: every one of them
// reads back as its number.
TEST(NumericField, NodeNumberFieldsReadBackAsTheirNumber) {
  for (int value = kLowestNodeNumber; value <= kHighestNodeNumber; ++value) {
    // The blank takes the place of the lead character; the parser skips it.
    std::string field = " ";
    AppendNodeNumber(field, static_cast<std::int16_t>(value));
    ASSERT_EQ(ParseNumericField(field, Site::kSortedFieldValue), value) << '"' << field << '"';
  }
}

// The forms of nearly every field of node lines, route keys and tree cells: blanks, then up to
// five characters of digits, or of a sign and digits.
TEST(NumericField, BlanksThenDigitsOrASignAndDigits) {
  const ValueCase cases[] = {
      {"  007", 7},     {" -12", -12}, {"-9999", -9999}, {"    -", 0},  {" 9999", 9999},
      {"    0", 0},     {"00000", 0},  {"  +12", 12},    {"   - 1", 0}, {" 12 3", 12},
      {"32767", 32767}, {"-0000", 0},  {"12-", 12},      {"1+", 1},     {"9", 9},
  };
  ExpectValues(cases);
}

// What the rule gives for a field of blanks, signs, digits and other characters only: blanks
// skipped, an optional sign, the digits up to the first other character (0 for none), too large
// a value an overflow.
std::optional<int> SimpleFieldValue(std::string_view field) {
  std::size_t at = field.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  const bool negative = field[at] == '-';
  if (negative || field[at] == '+') ++at;
  int value = 0;
  for (; at < field.size() && IsDigit(field[at]); ++at) value = value * 10 + (field[at] - '0');
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return value;
}

// Every field of up to five such characters, the plain ones and those just beside them, reads
// as the simple statement of the rule says.
TEST(NumericField, EveryShortFieldOfSignsAndDigits) {
  constexpr std::string_view kAlphabet = " -+059x";
  std::vector<std::string> fields = {""};
  for (std::size_t length = 1; length <= 5; ++length) {
    const std::size_t shorter = fields.size();
    for (std::size_t i = 0; i < shorter; ++i) {
      if (fields[i].size() != length - 1) continue;
      for (const char c : kAlphabet) fields.push_back(fields[i] + c);
    }
  }
  int differences = 0;
  for (const std::string& field : fields) {
    std::optional<int> value;
    try {
      value = ParseNumericField(field, Site::kNodeNumberField);
    } catch (const Failure&) {
    }
    if (value != SimpleFieldValue(field)) {
      ++differences;
      ADD_FAILURE() << '"' << field << '"';
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(fields.size(), 19000u);
}

}  // namespace
}  // namespace net_tree
