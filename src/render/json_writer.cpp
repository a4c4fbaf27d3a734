/*
 * Builds the document as one growing string, with two pieces of state that decide the punctuation:
 * a stack with one flag per open object or array, and a mark that a key is waiting for its value.
 * Every value passes through StartValue first, which either uses up the waiting key or starts a
 * new item in the enclosing array. The stack's depth gives the indentation. The free functions do
 * the quoting and escaping and can be used without a writer.
 */
#include "render/json_writer.h"

#include <cassert>
#include <cstddef>
#include <string_view>
#include <utility>

#include "text/cp437.h"
#include "text/utf8.h"

namespace net_tree {

namespace {

constexpr std::size_t kIndentWidth = 2;
constexpr std::string_view kHexDigits = "0123456789abcdef";

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

bool NeedsEscape(char c) {
  // The cast matters where char is signed: 0xC4 would be negative there, count as less than 0x20
  // and be escaped as a control character.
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

}  // namespace

// For the text a"b, the run "a" is converted and appended, then the escaped quote, and the last
// run "b" after the loop.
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
  // The rest after the last escape, or the whole text if there was none. It may be empty:
  // run_start is then equal to the size, which substr allows.
  out.append(Cp437ToUtf8(cp437.substr(run_start)));
  out.push_back('"');
}

void AppendJsonUtf8String(std::string& out, std::string_view utf8) {
  out.push_back('"');
  // Only ASCII bytes are escaped; every other byte is part of a well-formed character.
  for (const char c : WellFormedUtf8(utf8)) {
    if (NeedsEscape(c)) {
      AppendEscape(out, c);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

void JsonWriter::Key(std::string_view name) {
  // A key needs an open object and may not follow another key that still lacks its value. The
  // writer does not check that the innermost bracket is an object.
  assert(!open_has_items_.empty() && !after_key_);
  StartItem();
  AppendJsonString(text_, name);
  text_.append(": ");
  // Set after StartItem has placed the key, so that the next value stays on the key's line.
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
  // Must come before the push: the bracket is an item of the enclosing object or array, not of the
  // one it opens.
  StartValue();
  text_.push_back(bracket);
  open_has_items_.push_back(false);
}

void JsonWriter::Close(char bracket) {
  assert(!open_has_items_.empty() && !after_key_);
  const bool has_items = open_has_items_.back();
  // Popped before the indentation is computed, so that the closing bracket lines up with the line
  // that opened it: closing at depth 2 indents by two blanks.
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
  // With nothing open the value is the document itself and gets no line break before it.
  if (!open_has_items_.empty()) StartItem();
}

void JsonWriter::StartItem() {
  // The comma is written before each item but the first, so none is left over before a closing
  // bracket.
  if (open_has_items_.back()) text_.push_back(',');
  open_has_items_.back() = true;
  text_.push_back('\n');
  text_.append(kIndentWidth * open_has_items_.size(), ' ');
}

}  // namespace net_tree
