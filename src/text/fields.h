// The text rules every subsystem shares: digits, trimming, number and text fields.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/layout.h"

namespace net_tree {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// The text without its trailing blanks; only the blank (32) counts, a tab stops the trimming.
/// A view into `text`, so that trimming a field of every line makes no string.
std::string_view TrimTrailingBlanks(std::string_view text);

/// The decimal digits of `value` with nothing in front of them; a negative value gives the
/// digits of its magnitude (the sign position is dropped), so -5 gives "5".
std::string NumberToText(std::int32_t value);

/// A number field of `width` positions: right-aligned, blanks on the left, "-" directly before
/// the digits. A value that needs more positions is written as "%", its digits with any "-",
/// and one blank, so the text is longer than the field.
std::string NumberField(std::int32_t value, int width);

/// The longest field of a number too long for its positions: "%", the digits of a 32-bit value
/// with "-", and one blank.
inline constexpr std::size_t kLongestOverflowField = 13;

/// The most bytes the number field of `width` positions takes.
constexpr std::size_t NumberFieldRoom(int width) {
  const auto positions = static_cast<std::size_t>(width);
  return positions > kLongestOverflowField ? positions : kLongestOverflowField;
}

namespace number_fields {

// Fields of a number from 0 up that fits them are nearly all the program writes (node numbers,
// levels); they are made at once, right to left over blanks, without the general rule, here in
// the header so that each is made where it is written, for its own width.
inline constexpr int kQuickWidth = 8;
static_assert(NumberFieldRoom(kQuickWidth) == kLongestOverflowField);
inline constexpr std::array<std::int32_t, kQuickWidth + 1> kPowersOfTen = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

constexpr bool FitsQuickField(std::int32_t value, int width) {
  return value >= 0 && width >= 1 && width <= kQuickWidth &&
         value < kPowersOfTen[static_cast<std::size_t>(width)];
}

// "00", "01", ... "99": the digits of a number are written two at a time.
constexpr std::array<char, 200> MakeDigitPairs() {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}
inline constexpr std::array<char, 200> kDigitPairs = MakeDigitPairs();

// Blanks over the whole quick width (the room always has it), then the digits from the right,
// two at a time.
inline char* PutQuickField(char* out, std::int32_t value, int width) {
  std::memset(out, ' ', kQuickWidth);
  auto rest = static_cast<std::uint32_t>(value);
  char* digit = out + width;
  for (; rest >= 100; rest /= 100) {
    digit -= 2;
    std::memcpy(digit, &kDigitPairs[std::size_t{2} * (rest % 100)], 2);
  }
  if (rest >= 10) {
    std::memcpy(digit - 2, &kDigitPairs[std::size_t{2} * rest], 2);
  } else {
    digit[-1] = static_cast<char>('0' + rest);
  }
  return out + width;
}

// The general rule, for any value and width.
char* PutAnyNumberField(char* out, std::int32_t value, int width);

}  // namespace number_fields

/// Writes the number field NumberField gives at `out`, which has NumberFieldRoom(width) bytes
/// of room (what follows the field in it may be written over), and gives the field's end.
inline char* PutNumberField(char* out, std::int32_t value, int width) {
  if (number_fields::FitsQuickField(value, width)) {
    return number_fields::PutQuickField(out, value, width);
  }
  return number_fields::PutAnyNumberField(out, value, width);
}

namespace number_fields {
// A field wider than the fields the program writes, through a string of its own.
void AppendLongNumberField(std::string& out, std::int32_t value, int width);
// Room for the fields the program writes.
inline constexpr std::size_t kShortFieldRoom = 2 * kLongestOverflowField;
}  // namespace number_fields

/// Appends the number field NumberField gives to `out`, without building a string for it.
inline void AppendNumberField(std::string& out, std::int32_t value, int width) {
  if (NumberFieldRoom(width) > number_fields::kShortFieldRoom) {
    return number_fields::AppendLongNumberField(out, value, width);
  }
  // Made in a small array and appended at once.
  std::array<char, number_fields::kShortFieldRoom> field;
  const char* const end = PutNumberField(field.data(), value, width);
  out.append(field.data(), static_cast<std::size_t>(end - field.data()));
}

/// Appends the number field of a node number, four positions as in every report, key and cell.
inline void AppendNodeNumber(std::string& out, std::int16_t node_number) {
  AppendNumberField(out, node_number, kNodeNumberWidth);
}

/// A text field of `width` positions: left-aligned, cut when longer, padded with blanks.
std::string TextField(std::string_view text, int width);

/// Writes the text field TextField gives at `out`, which has `width` bytes of room, and gives
/// the field's end. Here in the header, so that a field of a width known where it is written
/// is filled with blanks at once.
inline char* PutTextField(char* out, std::string_view text, int width) {
  const auto field_width = static_cast<std::size_t>(width);
  std::memset(out, ' ', field_width);
  std::memcpy(out, text.data(), std::min(text.size(), field_width));
  return out + field_width;
}

/// Appends the text field TextField gives to `out`, without building a string for it.
void AppendTextField(std::string& out, std::string_view text, int width);

/// A number item: sign position (blank or "-"), the digits, one blank (" 53 ").
std::string NumberItem(std::int64_t value);

/// The most characters a number item takes: sign position, 20 digits, blank.
inline constexpr std::size_t kNumberItemRoom = 22;
/// Writes the number item NumberItem gives at `out`, which has room for kNumberItemRoom
/// characters, allocating nothing; gives the end of what it wrote.
char* PutNumberItem(char* out, std::int64_t value);

}  // namespace net_tree
