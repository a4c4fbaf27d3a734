// The console's character set: CP437 bytes as UTF-8, and UTF-8 text back as CP437.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace net_tree {

/// The most UTF-8 bytes one CP437 byte becomes.
inline constexpr std::size_t kMaxUtf8PerCp437 = 3;

/// CP437 bytes as UTF-8: bytes below 0x80 unchanged, every byte from 0x80 up as its glyph.
std::string Cp437ToUtf8(std::string_view cp437);

/// Converts `cp437` into the room at `next`, kMaxUtf8PerCp437 bytes per character, and gives
/// the end of what it wrote.
char* PutCp437AsUtf8(std::string_view cp437, char* next);

/// Converts `cp437` into the room at `next`, one ASCII byte per character, and gives the end of
/// what it wrote: bytes below 0x80 unchanged, the tree's connectors as the nearest ASCII
/// character (horizontal '-', vertical '|', tees '+', last corner '`'), every other byte '?'.
char* PutCp437AsAscii(std::string_view cp437, char* next);

/// UTF-8 text as CP437, one byte per character, or where it stops.
struct Cp437Conversion {
  std::string cp437;
  /// 0 when the whole text converted; otherwise the 1-based column, counted in characters, of
  /// the first character that CP437 cannot show or the first byte that is not UTF-8.
  std::size_t failed_column = 0;
  /// Whether the stop is at a byte that is not UTF-8 (else a character CP437 lacks).
  bool malformed = false;
};

/// Converts UTF-8 to CP437: code points below 0x80 as themselves, every other as the byte whose
/// glyph it is, the reverse of Cp437ToUtf8.
Cp437Conversion Utf8ToCp437(std::string_view utf8);

}  // namespace net_tree
