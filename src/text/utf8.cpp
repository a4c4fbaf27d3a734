#include "text/utf8.h"

#include <cstddef>

namespace net_tree {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// What a byte from 0x80 up begins: the length of the sequence (0 for a byte that begins none)
// and the range its second byte must lie in; later bytes lie in 0x80 to 0xBF.
struct Lead {
  std::size_t length;
  unsigned char second_low;
  unsigned char second_high;
};

constexpr Lead LeadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// The bytes from `at` (a byte from 0x80 up) that the character there, or the part that is
// none, takes; `well_formed` tells which.
std::size_t SequenceLength(std::string_view text, std::size_t at, bool& well_formed) {
  const Lead lead = LeadOf(static_cast<unsigned char>(text[at]));
  std::size_t length = 1;
  while (length < lead.length && at + length < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + length]);
    const unsigned char low = length == 1 ? lead.second_low : 0x80;
    const unsigned char high = length == 1 ? lead.second_high : 0xBF;
    if (next < low || next > high) break;
    ++length;
  }
  well_formed = lead.length != 0 && length == lead.length;
  return length;
}

}  // namespace

std::string WellFormedUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      out += text[at++];
      continue;
    }
    bool well_formed = false;
    const std::size_t length = SequenceLength(text, at, well_formed);
    out += well_formed ? text.substr(at, length) : kReplacementCharacter;
    at += length;
  }
  return out;
}

}  // namespace net_tree
