#include "text/fields.h"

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

// The decimal digits of |value|, without sign.
std::string MagnitudeDigits(std::int64_t value) {
  const auto magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return std::to_string(magnitude);
}

}  // namespace

std::string TrimTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return {};
  return std::string(text.substr(0, end + 1));
}

std::string NumberToText(std::int32_t value) { return MagnitudeDigits(value); }

std::string NumberField(std::int32_t value, int width) {
  std::string field;
  AppendNumberField(field, value, width);
  return field;
}

void AppendNumberField(std::string& out, std::int32_t value, int width) {
  std::array<char, kSignedDigitsRoom> digits;
  const char* const digits_end =
      std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  const std::string_view signed_digits(digits.data(),
                                       static_cast<std::size_t>(digits_end - digits.data()));
  const auto field_width = static_cast<std::size_t>(width);
  if (signed_digits.size() <= field_width) {
    if (signed_digits.size() < field_width) out.append(field_width - signed_digits.size(), ' ');
    out.append(signed_digits);
    return;
  }
  out.push_back('%');
  out.append(signed_digits);
  out.push_back(' ');
}

std::string TextField(std::string_view text, int width) {
  std::string field;
  AppendTextField(field, text, width);
  return field;
}

void AppendTextField(std::string& out, std::string_view text, int width) {
  const auto field_width = static_cast<std::size_t>(width);
  const std::string_view kept = text.substr(0, field_width);
  out.append(kept);
  if (kept.size() < field_width) out.append(field_width - kept.size(), ' ');
}

std::string NumberItem(std::int64_t value) {
  std::string item(1, value < 0 ? '-' : ' ');
  item += MagnitudeDigits(value);
  item.push_back(' ');
  return item;
}

}  // namespace net_tree
