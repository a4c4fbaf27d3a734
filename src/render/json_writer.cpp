#include "render/json_writer.h"

#include <cassert>
#include <cstddef>
#include <string_view>
#include <utility>

#include "text/cp437.h"

namespace net_tree {

namespace {

constexpr std::size_t kIndentWidth = 2;
constexpr std::string_view kHexDigits = "0123456789abcdef";

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

bool NeedsEscape(char c) {
  return c == '"' || c == '\\' || IsControl(static_cast<unsigned char>(c));
}

void AppendEscape(std::string& out, char c) {
  if (c == '"' || c == '\\') {
    out.push_back('\\');
    out.push_back(c);
    return;
  }
  const auto byte = static_cast<unsigned char>(c);
  out.append("\\u00");
  out.push_back(kHexDigits[byte >> 4]);
  out.push_back(kHexDigits[byte & 0x0F]);
}

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// U+FFFD in UTF-8, in place of each byte sequence that is not UTF-8.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// What a byte from 0x80 up begins in UTF-8: the length of the sequence (0 for a byte that begins
// none) and the range its second byte must lie in; later bytes lie in 0x80 to 0xBF. These are
// the Unicode Standard's well-formed byte sequences, which leave out overlong forms, surrogates
// and code points past U+10FFFF.
struct Utf8Lead {
  std::size_t length;
  unsigned char second_low;
  unsigned char second_high;
};

constexpr Utf8Lead LeadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

struct Utf8Sequence {
  std::size_t length;
  bool well_formed;
};

// The character that begins at `at` (a byte from 0x80 up), or the bytes that are not one: the
// longest start of a well-formed sequence there, at least one byte. Each such part becomes one
// U+FFFD, the Unicode Standard's "substitution of maximal subparts", which the WHATWG decoder
// that browsers use and Python's "replace" follow too.
Utf8Sequence SequenceAt(std::string_view text, std::size_t at) {
  const Utf8Lead lead = LeadOf(static_cast<unsigned char>(text[at]));
  std::size_t length = 1;
  while (length < lead.length && at + length < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + length]);
    const unsigned char low = length == 1 ? lead.second_low : 0x80;
    const unsigned char high = length == 1 ? lead.second_high : 0xBF;
    if (next < low || next > high) break;
    ++length;
  }
  return {length, lead.length != 0 && length == lead.length};
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view cp437) {
  out.push_back('"');
  // Runs of characters that need no escape are converted whole.
  std::size_t run_start = 0;
  for (std::size_t position = 0; position < cp437.size(); ++position) {
    if (!NeedsEscape(cp437[position])) continue;
    out.append(Cp437ToUtf8(cp437.substr(run_start, position - run_start)));
    AppendEscape(out, cp437[position]);
    run_start = position + 1;
  }
  out.append(Cp437ToUtf8(cp437.substr(run_start)));
  out.push_back('"');
}

void AppendJsonUtf8String(std::string& out, std::string_view utf8) {
  out.push_back('"');
  for (std::size_t at = 0; at < utf8.size();) {
    const char c = utf8[at];
    if (IsAscii(c)) {
      if (NeedsEscape(c)) {
        AppendEscape(out, c);
      } else {
        out.push_back(c);
      }
      ++at;
      continue;
    }
    const Utf8Sequence sequence = SequenceAt(utf8, at);
    if (sequence.well_formed) {
      out.append(utf8.substr(at, sequence.length));
    } else {
      out.append(kReplacementCharacter);
    }
    at += sequence.length;
  }
  out.push_back('"');
}

void JsonWriter::Key(std::string_view name) {
  assert(!open_has_items_.empty() && !after_key_);
  StartItem();
  AppendJsonString(text_, name);
  text_.append(": ");
  after_key_ = true;
}

void JsonWriter::Number(std::int64_t value) {
  StartValue();
  text_.append(std::to_string(value));
}

void JsonWriter::Utf8String(std::string_view utf8) {
  StartValue();
  AppendJsonUtf8String(text_, utf8);
}

void JsonWriter::Null() {
  StartValue();
  text_.append("null");
}

void JsonWriter::Boolean(bool value) {
  StartValue();
  text_.append(value ? "true" : "false");
}

void JsonWriter::String(std::string_view cp437) {
  StartValue();
  AppendJsonString(text_, cp437);
}

std::string JsonWriter::Finish() && {
  assert(open_has_items_.empty());
  text_.push_back('\n');
  return std::move(text_);
}

void JsonWriter::Open(char bracket) {
  StartValue();
  text_.push_back(bracket);
  open_has_items_.push_back(false);
}

void JsonWriter::Close(char bracket) {
  assert(!open_has_items_.empty() && !after_key_);
  const bool has_items = open_has_items_.back();
  open_has_items_.pop_back();
  if (has_items) {
    text_.push_back('\n');
    text_.append(kIndentWidth * open_has_items_.size(), ' ');
  }
  text_.push_back(bracket);
}

// A member's value follows its key on the same line; an element starts a line of its own.
void JsonWriter::StartValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!open_has_items_.empty()) StartItem();
}

void JsonWriter::StartItem() {
  if (open_has_items_.back()) text_.push_back(',');
  open_has_items_.back() = true;
  text_.push_back('\n');
  text_.append(kIndentWidth * open_has_items_.size(), ' ');
}

}  // namespace net_tree
