/*
 * Builds the byte strings that tests compare with, from text that is readable in the source. UTF-8
 * text is turned into CP437 one character at a time, by searching for the byte whose glyph comes
 * next; the other helpers put in line ends.
 */
#include "platform/testing/test_text.h"

#include <stdexcept>

#include "text/cp437.h"

namespace net_tree {

namespace {

// The CP437 byte whose glyph starts `readable`, and that glyph's UTF-8 length.
bool MatchHighByte(std::string_view readable, char& byte, std::size_t& length) {
  // Tries the upper half by converting each byte, so the table in Cp437ToUtf8 is the only one
  // needed.
  for (int code = 0x80; code <= 0xFF; ++code) {
    const char candidate = static_cast<char>(code);
    const std::string glyph = Cp437ToUtf8(std::string_view(&candidate, 1));
    if (!readable.starts_with(glyph)) continue;
    byte = candidate;
    length = glyph.size();
    return true;
  }
  return false;
}

}  // namespace

std::string Cp437(std::string_view readable) {
  std::string bytes;
  while (!readable.empty()) {
    // Without the cast, a signed char would make UTF-8 lead bytes negative and let them pass as
    // ASCII.
    if (static_cast<unsigned char>(readable.front()) < 0x80) {
      bytes.push_back(readable.front());
      readable.remove_prefix(1);
      continue;
    }
    char byte = 0;
    std::size_t length = 0;
    if (!MatchHighByte(readable, byte, length)) {
      throw std::invalid_argument("no CP437 byte for a character of a test text");
    }
    bytes.push_back(byte);
    readable.remove_prefix(length);
  }
  return bytes;
}

std::vector<std::string> Cp437Lines(const std::vector<std::string_view>& readable_lines) {
  std::vector<std::string> lines;
  lines.reserve(readable_lines.size());
  for (const std::string_view line : readable_lines) lines.push_back(Cp437(line));
  return lines;
}

std::string WithCrLf(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    // "a\nb" becomes "a\r\nb"; a "\r" already present is kept, so "\r\n" would become "\r\r\n".
    if (c == '\n') result.push_back('\r');
    result.push_back(c);
  }
  return result;
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view line_end) {
  std::string text;
  // The last line gets its end too, and an empty list gives an empty text.
  for (const std::string& line : lines) text.append(line).append(line_end);
  return text;
}

}  // namespace net_tree
