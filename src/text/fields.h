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

/// Writes the number field NumberField gives at `out`, which has NumberFieldRoom(width) bytes
/// of room, and gives the field's end.
char* PutNumberField(char* out, std::int32_t value, int width);

/// Appends the number field NumberField gives to `out`.
void AppendNumberField(std::string& out, std::int32_t value, int width);

/// Appends the number field of a node number, four positions as in every report, key and cell:
/// made in an array of its room and appended at once, as every report and route key of a large
/// list takes one or more.
inline void AppendNodeNumber(std::string& out, std::int16_t node_number) {
  std::array<char, NumberFieldRoom(kNodeNumberWidth)> field;
  const char* const end = PutNumberField(field.data(), node_number, kNodeNumberWidth);
  out.append(field.data(), static_cast<std::size_t>(end - field.data()));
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
