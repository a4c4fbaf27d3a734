// Test helper: writes tree lines readably in UTF-8 and turns them into the CP437 bytes.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tree/drawing.h"

namespace net_tree {

/// The CP437 bytes of a UTF-8 text made of ASCII and the five box-drawing glyphs of the tree.
inline std::string Cp437(std::string_view readable) {
  struct Glyph {
    std::string_view utf8;
    char cp437;
  };
  static constexpr std::array<Glyph, 5> kGlyphs = {
      {{"─", kHorizontal}, {"┬", kTee}, {"└", kCorner}, {"├", kBranch}, {"│", kVertical}}};
  std::string bytes;
  while (!readable.empty()) {
    if (static_cast<unsigned char>(readable.front()) < 0x80) {
      bytes.push_back(readable.front());
      readable.remove_prefix(1);
      continue;
    }
    bool known = false;
    for (const Glyph& glyph : kGlyphs) {
      if (!readable.starts_with(glyph.utf8)) continue;
      bytes.push_back(glyph.cp437);
      readable.remove_prefix(glyph.utf8.size());
      known = true;
      break;
    }
    if (!known) throw std::invalid_argument("no CP437 byte for this glyph in a test text");
  }
  return bytes;
}

inline std::vector<std::string> Cp437Lines(const std::vector<std::string_view>& readable_lines) {
  std::vector<std::string> lines;
  for (const std::string_view line : readable_lines) lines.push_back(Cp437(line));
  return lines;
}

}  // namespace net_tree
