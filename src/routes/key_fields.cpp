/*
 * Writes and reads the number fields of route keys, handling the usual form directly and leaving
 * everything else to NumberField and ParseNumericField. The direct ways must give just what those
 * two give, so that a caller cannot tell which one was taken.
 */
#include "routes/key_fields.h"

#include <array>
#include <cstddef>

#include "nodelist/numeric_field.h"
#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

namespace {

constexpr auto kNumberWidth = static_cast<std::size_t>(kNodeNumberWidth);

// Blanks, then an optional minus sign, then at least one digit up to the end; with a leading
// blank and at most five characters its value always fits 16 bits.
bool IsWrittenKeyField(std::string_view field) {
  // The lead blank leaves at most four characters for the number, so the values run from -999 to
  // 9999.
  if (field.empty() || field.size() > kNumberWidth + 1 || field.front() != ' ') return false;
  std::size_t position = field.find_first_not_of(' ');
  if (position == std::string_view::npos) return false;
  if (field[position] == '-') ++position;
  if (position == field.size()) return false;
  for (; position < field.size(); ++position) {
    if (!IsDigit(field[position])) return false;
  }
  return true;
}

// Needs a field that IsWrittenKeyField accepts, as it checks nothing itself: "  -12" skips two
// blanks, notes the minus, gathers 1 and then 12, and gives -12.
std::int16_t ValueOfWrittenKeyField(std::string_view field) {
  std::size_t position = field.find_first_not_of(' ');
  const bool negative = field[position] == '-';
  if (negative) ++position;
  int value = 0;
  for (; position < field.size(); ++position) value = value * 10 + (field[position] - '0');
  return static_cast<std::int16_t>(negative ? -value : value);
}

}  // namespace

void AppendNodeNumber(std::string& text, std::int16_t node_number) {
  // A number outside these bounds must not reach the array below, where its characters would run
  // past the front.
  if (node_number < kLowestNodeNumber || node_number > kHighestNodeNumber) {
    text.append(NumberField(node_number, static_cast<int>(kNumberWidth)));
    return;
  }
  std::array<char, kNumberWidth> field;
  field.fill(' ');
  int magnitude = node_number < 0 ? -node_number : node_number;
  std::size_t position = kNumberWidth;
  // Digits are filled in from the right, at least one even for 0; -12 puts "2", "1" and then "-",
  // leaving " -12".
  do {
    field[--position] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (node_number < 0) field[--position] = '-';
  text.append(field.data(), field.size());
}

std::int16_t ReadKeyField(std::string_view field, Site site) {
  if (IsWrittenKeyField(field)) return ValueOfWrittenKeyField(field);
  return ParseNumericField(field, site);
}

}  // namespace net_tree
