/*
 * Turns numbers and text into strings for blank-padded output. The number functions share one
 * digit routine and differ in how they treat sign and width; a number too wide for its field is
 * marked, while text is cut.
 */
#include "driver/text_helpers.h"

#include <cstdlib>
#include <string>

namespace net_tree {

namespace {

// The decimal digits of |value|, without sign.
std::string MagnitudeDigits(std::int64_t value) {
  // Subtracting after the cast to unsigned keeps the lowest 64-bit value well defined, as its
  // magnitude has no signed counterpart.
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
  std::string text;
  if (value < 0) text.push_back('-');
  text += MagnitudeDigits(value);
  const auto field_width = static_cast<std::size_t>(width);
  // The sign counts toward the width: -999 just fills 4, while -1000 needs 5 and comes back as
  // "%-1000 ".
  if (text.size() <= field_width) {
    text.insert(0, field_width - text.size(), ' ');
    return text;
  }
  text.insert(0, 1, '%');
  text.push_back(' ');
  return text;
}

std::string TextField(std::string_view text, int width) {
  const auto field_width = static_cast<std::size_t>(width);
  std::string field(text.substr(0, field_width));
  field.resize(field_width, ' ');
  return field;
}

std::string NumberItem(std::int64_t value) {
  std::string item(1, value < 0 ? '-' : ' ');
  item += MagnitudeDigits(value);
  item.push_back(' ');
  return item;
}

}  // namespace net_tree
