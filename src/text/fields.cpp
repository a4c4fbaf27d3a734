/*
 * Lays out numbers and text as the fields and items that lines are built from. The pointer forms
 * write and return the end of what they wrote; the appending forms make room in a string and call
 * them, and the string-returning fields append to an empty string. Number fields leave the sign to
 * std::to_chars, while NumberToText and the items work from Magnitude.
 */
#include "text/fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <string>

namespace net_tree {

namespace {

// Room for the digits of any 32-bit value and its "-".
constexpr std::size_t kSignedDigitsRoom = std::numeric_limits<std::int32_t>::digits10 + 2;
// digits10 is 9 here though the longest values have ten digits: 9 + 2 covers those and "-", and
// "%" and the blank make 13.
static_assert(kLongestOverflowField == kSignedDigitsRoom + 2);

// |value|, also for the lowest value, whose magnitude no signed type holds.
std::uint64_t Magnitude(std::int64_t value) {
  // Unsigned subtraction wraps: -5 becomes 2^64 - 5 and then 5, with no signed overflow.
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// The decimal digits of |value|, without sign.
std::string MagnitudeDigits(std::int64_t value) { return std::to_string(Magnitude(value)); }

}  // namespace

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string NumberToText(std::int32_t value) { return MagnitudeDigits(value); }

std::string NumberField(std::int32_t value, int width) {
  std::string field;
  AppendNumberField(field, value, width);
  return field;
}

char* PutNumberField(char* out, std::int32_t value, int width) {
  std::array<char, kSignedDigitsRoom> digits;
  char* const digits_end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  const auto length = static_cast<std::size_t>(digits_end - digits.data());
  const auto field_width = static_cast<std::size_t>(width);
  if (length <= field_width) {
    out = std::fill_n(out, field_width - length, ' ');
    return std::copy(digits.data(), digits_end, out);
  }
  // Too long for its positions: the field grows by the "%" in front and the blank behind.
  *out++ = '%';
  out = std::copy(digits.data(), digits_end, out);
  *out++ = ' ';
  return out;
}

void AppendNumberField(std::string& out, std::int32_t value, int width) {
  const std::size_t start = out.size();
  // Grows by the most the field can take, then cuts back: 27 in width 4 adds 13 bytes and keeps 4.
  out.resize(start + NumberFieldRoom(width));
  out.resize(
      static_cast<std::size_t>(PutNumberField(out.data() + start, value, width) - out.data()));
}

std::string TextField(std::string_view text, int width) {
  std::string field;
  AppendTextField(field, text, width);
  return field;
}

// `text` must not point into `out`, whose bytes the resize may move.
void AppendTextField(std::string& out, std::string_view text, int width) {
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(width));
  PutTextField(out.data() + start, text, width);
}

char* PutNumberItem(char* out, std::int64_t value) {
  *out++ = value < 0 ? '-' : ' ';
  // The limit leaves twenty digits between the sign already written and the closing blank.
  out = std::to_chars(out, out + kNumberItemRoom - 2, Magnitude(value)).ptr;
  *out++ = ' ';
  return out;
}

std::string NumberItem(std::int64_t value) {
  std::array<char, kNumberItemRoom> item;
  return std::string(item.data(), PutNumberItem(item.data(), value));
}

}  // namespace net_tree
