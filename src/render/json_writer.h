// A small JSON writer: pretty-printed documents of objects, arrays, whole numbers and texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace net_tree {

/// Appends `cp437` as a JSON string in UTF-8: in quotes, with the quote and the backslash
/// escaped, control characters (0x00 to 0x1F and 0x7F) as \u00xx, and every byte from 0x80 up
/// as its CP437 character.
void AppendJsonString(std::string& out, std::string_view cp437);

/// Appends `utf8`, a text meant to be UTF-8 (a path as the user gave it), as a JSON string: in
/// quotes, with the quote, the backslash and the control characters escaped. Bytes that are not
/// UTF-8 (a path's bytes in another character set) become U+FFFD, one for each maximal part of
/// a broken sequence, so that the document is always UTF-8.
void AppendJsonUtf8String(std::string& out, std::string_view utf8);

/// Writes one document, each member and element on a line of its own, indented by two blanks
/// per depth; an empty object or array stays on its line ("[]").
class JsonWriter {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  /// The name of the object member whose value comes next.
  void Key(std::string_view name);
  void Number(std::int64_t value);
  void Null();
  void Boolean(bool value);
  /// A text of CP437 bytes.
  void String(std::string_view cp437);
  /// A text already in UTF-8.
  void Utf8String(std::string_view utf8);

  void Member(std::string_view name, std::int64_t value) {
    Key(name);
    Number(value);
  }
  void Member(std::string_view name, std::string_view cp437) {
    Key(name);
    String(cp437);
  }

  void Utf8Member(std::string_view name, std::string_view utf8) {
    Key(name);
    Utf8String(utf8);
  }
  // Not an overload of Member, which an integer would then find ambiguous.
  void BooleanMember(std::string_view name, bool value) {
    Key(name);
    Boolean(value);
  }

  /// The document, ended by a line break.
  std::string Finish() &&;

 private:
  void Open(char bracket);
  void Close(char bracket);
  void StartValue();
  void StartItem();

  std::string text_;
  // One element per open object or array: whether it has an item yet.
  std::vector<bool> open_has_items_;
  bool after_key_ = false;
};

}  // namespace net_tree
