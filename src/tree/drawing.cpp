#include "tree/drawing.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "text/layout.h"

namespace net_tree {

namespace {

// A tree line has at most one cell per level, so only these connector columns are settled.
constexpr std::size_t kDrawnWidth = kCellWidth * static_cast<std::size_t>(kMaxLevel);

// True when the character continues a vertical line from the line above.
constexpr bool ReachesUp(char glyph) {
  return glyph == kCorner || glyph == kVertical || glyph == kBranch;
}

// The connector `glyph` once the character below it is known.
constexpr char Settled(char glyph, bool lower_reaches_up) {
  if (!lower_reaches_up) return glyph == kVertical ? ' ' : glyph;
  if (glyph == kHorizontal) return kTee;
  if (glyph == kCorner) return kBranch;
  return glyph;
}

constexpr std::size_t kByteValues = 256;

constexpr std::size_t ByteIndex(char glyph) { return static_cast<unsigned char>(glyph); }

using SettledRow = std::array<char, kByteValues>;

// Every byte as a connector, settled over a character below that reaches up or does not.
constexpr SettledRow SettledRowOf(bool lower_reaches_up) {
  SettledRow row{};
  for (std::size_t byte = 0; byte < kByteValues; ++byte) {
    row[byte] = Settled(static_cast<char>(byte), lower_reaches_up);
  }
  return row;
}

// The two rules as look-ups: every byte settled over a character that does not reach up, every
// byte settled over one that does, and for every byte below the row it calls for above it.
constexpr SettledRow kSettledOverOpen = SettledRowOf(false);
constexpr SettledRow kSettledOverReached = SettledRowOf(true);

constexpr std::array<const SettledRow*, kByteValues> kRowOverByte = [] {
  std::array<const SettledRow*, kByteValues> rows{};
  for (std::size_t byte = 0; byte < kByteValues; ++byte) {
    rows[byte] = ReachesUp(static_cast<char>(byte)) ? &kSettledOverReached : &kSettledOverOpen;
  }
  return rows;
}();

// The connector `glyph` settled over the character `lower`.
char SettledOver(char glyph, char lower) {
  return (*kRowOverByte[ByteIndex(lower)])[ByteIndex(glyph)];
}

// Settles the connectors of `upper` against the line directly below it, which is final already;
// past the end of the line below nothing reaches up.
void SettleAgainstLowerLine(std::span<char> upper, std::string_view lower) {
  const std::size_t width = std::min(upper.size(), kDrawnWidth);
  const std::size_t below = std::min(width, lower.size());
  std::size_t column = 0;
  for (; column < below; column += kCellWidth) {
    upper[column] = SettledOver(upper[column], lower[column]);
  }
  for (; column < width; column += kCellWidth) {
    upper[column] = kSettledOverOpen[ByteIndex(upper[column])];
  }
}

}  // namespace

void DrawTree(PackedLines& lines) {
  if (lines.size() == 0) return;
  // Bottom up: a vertical line is removed from its lowest end before the line above looks at it;
  // the last line has nothing below it.
  std::span<char> lower = lines.LineToChange(lines.size() - 1);
  SettleAgainstLowerLine(lower, {});
  for (std::size_t upper_index = lines.size() - 1; upper_index-- > 0;) {
    const std::span<char> upper = lines.LineToChange(upper_index);
    SettleAgainstLowerLine(upper, {lower.data(), lower.size()});
    lower = upper;
  }
}

}  // namespace net_tree
