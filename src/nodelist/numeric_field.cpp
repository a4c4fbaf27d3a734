#include "nodelist/numeric_field.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "text/fields.h"

namespace net_tree {

namespace {

constexpr std::int64_t kMinValue = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kMaxValue = std::numeric_limits<std::int16_t>::max();
// A magnitude that fits neither sign; growing values stop here so that no digit string,
// however long, can overflow the arithmetic.
constexpr std::int64_t kBeyondRange = kMaxValue + 2;
// Exponents saturate here: far beyond any field length, so the decimal point still lands
// on the right side of the digits.
constexpr std::int64_t kExponentLimit = std::int64_t{1} << 50;
// More integer digits than this cannot fit in 16 bits.
constexpr std::int64_t kMaxIntegerDigits = 5;

// The value of a hexadecimal digit; for any other character a value no radix accepts.
int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::numeric_limits<int>::max();
}

// Reads a field from left to right; past its end every character reads as NUL, which
// continues no number.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
  void Advance() { ++position_; }
  bool Take(char c) {
    if (Peek() != c) return false;
    Advance();
    return true;
  }
  bool TakeEither(char upper, char lower) { return Take(upper) || Take(lower); }
  std::string_view TakeDigits() {
    const std::size_t start = position_;
    while (IsDigit(Peek())) Advance();
    return text_.substr(start, position_ - start);
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

void SkipLeadingFill(Cursor& cursor) {
  while (cursor.Peek() == ' ' || cursor.Peek() == '\t' || cursor.Peek() == '\n') cursor.Advance();
}

// The radix letter after "&"; octal when none is given, and the letter is then not consumed.
int TakeRadix(Cursor& cursor) {
  if (cursor.TakeEither('H', 'h')) return 16;
  if (cursor.TakeEither('O', 'o') || cursor.TakeEither('Q', 'q')) return 8;
  if (cursor.TakeEither('B', 'b')) return 2;
  return 8;
}

// The value of the digits after "&": never negative, 0 without a valid digit.
std::int64_t RadixMagnitude(Cursor& cursor) {
  const int radix = TakeRadix(cursor);
  std::int64_t magnitude = 0;
  for (int digit = DigitValue(cursor.Peek()); digit < radix; digit = DigitValue(cursor.Peek())) {
    magnitude = std::min(magnitude * radix + digit, kBeyondRange);
    cursor.Advance();
  }
  return magnitude;
}

// A decimal number as written: its mantissa digits and where its decimal point lies after the
// exponent is applied.
struct Decimal {
  bool negative = false;
  std::string digits;               // integer and fraction digits, leading zeros removed
  std::int64_t point_position = 0;  // digits before the decimal point; may be <= 0 or > size
};

// The exponent after its letter, saturated; false when no digit follows its optional sign.
bool TakeExponent(Cursor& cursor, std::int64_t& exponent) {
  const bool negative = cursor.Take('-');
  if (!negative) cursor.Take('+');
  const std::string_view digits = cursor.TakeDigits();
  if (digits.empty()) return false;
  std::int64_t magnitude = 0;
  for (const char c : digits) magnitude = std::min(magnitude * 10 + (c - '0'), kExponentLimit);
  exponent = negative ? -magnitude : magnitude;
  return true;
}

// Reads the decimal form; false when its value is 0 by the rule (no mantissa digit, or an
// exponent letter without exponent digits).
bool TakeDecimal(Cursor& cursor, Decimal& decimal) {
  decimal.negative = cursor.Take('-');
  if (!decimal.negative) cursor.Take('+');
  const std::string_view integer_digits = cursor.TakeDigits();
  const std::string_view fraction_digits = cursor.Take('.') ? cursor.TakeDigits() : "";
  if (integer_digits.empty() && fraction_digits.empty()) return false;
  std::int64_t exponent = 0;
  if (cursor.TakeEither('E', 'e') || cursor.TakeEither('D', 'd')) {
    if (!TakeExponent(cursor, exponent)) return false;
  }
  decimal.digits.assign(integer_digits).append(fraction_digits);
  const std::size_t first_significant = decimal.digits.find_first_not_of('0');
  if (first_significant == std::string::npos) return false;
  decimal.digits.erase(0, first_significant);
  decimal.point_position = static_cast<std::int64_t>(integer_digits.size()) -
                           static_cast<std::int64_t>(first_significant) + exponent;
  return true;
}

// The magnitude rounded to the nearest integer, half to even, computed on the digits
// themselves so that no binary fraction can tip a halfway case.
std::int64_t RoundedMagnitude(const Decimal& decimal) {
  if (decimal.point_position > kMaxIntegerDigits) return kBeyondRange;
  if (decimal.point_position < 0) return 0;  // below 0.1
  const auto point = static_cast<std::size_t>(decimal.point_position);
  const std::string& digits = decimal.digits;
  std::int64_t whole = 0;
  for (std::size_t i = 0; i < point; ++i) {
    whole = whole * 10 + (i < digits.size() ? digits[i] - '0' : 0);
  }
  const char first_dropped = point < digits.size() ? digits[point] : '0';
  const bool more_dropped =
      point + 1 < digits.size() && digits.find_first_not_of('0', point + 1) != std::string::npos;
  const bool rounds_up =
      first_dropped > '5' || (first_dropped == '5' && (more_dropped || whole % 2 == 1));
  return rounds_up ? whole + 1 : whole;
}

std::int64_t FieldValue(std::string_view field) {
  Cursor cursor(field);
  SkipLeadingFill(cursor);
  if (cursor.Take('&')) return RadixMagnitude(cursor);
  Decimal decimal;
  if (!TakeDecimal(cursor, decimal)) return 0;
  const std::int64_t magnitude = RoundedMagnitude(decimal);
  return decimal.negative ? -magnitude : magnitude;
}

// The form of nearly every field of node lines, route keys and tree cells, whose value is the
// number its digits write and always fits: blanks, an optional "-", then one to four digits up
// to the end of the field. None for any other field, which takes the whole rule: a list of
// 10,000 lines has 20,000 fields, and the whole rule takes several times as long for each.
// Against the whole rule alone: 3.3 of 36 million instructions, 1 to 2 % of a run of 10,000
// lines (paired, within the noise).
std::optional<std::int16_t> PlainFieldValue(std::string_view field) {
  constexpr std::size_t kPlainDigits = 4;
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ') ++at;
  const bool negative = at < field.size() && field[at] == '-';
  if (negative) ++at;
  if (at == field.size() || field.size() - at > kPlainDigits) return std::nullopt;
  int value = 0;
  for (; at < field.size(); ++at) {
    if (!IsDigit(field[at])) return std::nullopt;
    value = value * 10 + (field[at] - '0');
  }
  return static_cast<std::int16_t>(negative ? -value : value);
}

}  // namespace

std::int16_t ParseNumericField(std::string_view field, Site site) {
  if (const std::optional<std::int16_t> plain = PlainFieldValue(field)) return *plain;
  const std::int64_t value = FieldValue(field);
  if (value < kMinValue || value > kMaxValue) {
    throw Failure(ErrorNumber::kOverflow, site,
                  "number out of range: \"" + std::string(field) + "\"");
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace net_tree
