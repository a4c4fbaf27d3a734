// The numeric field rule: how a fixed-column field of a text line becomes a 16-bit integer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/failure.h"
#include "text/fields.h"

namespace net_tree {

/// The general rule, for fields that are not just blanks and digits.
std::int16_t ParseGeneralNumericField(std::string_view field, Site site);

/// Skips leading blanks, tabs and LFs; then "&" with radix letter H, O, Q or B (octal without a
/// letter), or a decimal number with optional sign, fraction and E/D exponent, read up to the
/// first character that does not continue it. Rounds half to even. Throws Failure kOverflow at
/// `site` when the rounded value lies outside -32768 to 32767.
inline std::int16_t ParseNumericField(std::string_view field, Site site) {
  // The form of nearly every field of node lines, route keys and tree cells alike is read at
  // once: blanks, then at most four digits up to the end, which always fit. Anything else, a
  // negative number among it, takes the general rule.
  constexpr std::size_t kPlainDigits = 4;
  std::size_t position = 0;
  while (position < field.size() && field[position] == ' ') ++position;
  if (field.size() - position > kPlainDigits) return ParseGeneralNumericField(field, site);
  int value = 0;
  for (; position < field.size(); ++position) {
    const char c = field[position];
    if (!IsDigit(c)) return ParseGeneralNumericField(field, site);
    value = value * 10 + (c - '0');
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace net_tree
