// The numeric field rule: how a fixed-column field of a text line becomes a 16-bit integer.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/failure.h"

namespace net_tree {

/// Skips leading blanks, tabs and LFs; then "&" with radix letter H, O, Q or B (octal without a
/// letter), or a decimal number with optional sign, fraction and E/D exponent, read up to the
/// first character that does not continue it. Rounds half to even. Throws Failure kOverflow at
/// `site` when the rounded value lies outside -32768 to 32767.
std::int16_t ParseNumericField(std::string_view field, Site site);

}  // namespace net_tree
