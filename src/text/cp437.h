// The console's character set: CP437 bytes as UTF-8.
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

}  // namespace net_tree
