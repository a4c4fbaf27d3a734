#include "tree/drawing.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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

// Settled for every byte as a connector, in two rows: one for a character below that reaches up,
// one for a character below that does not. The row of every byte below is kept too, so that each
// column is settled by two look-ups.
class SettledGlyphs {
 public:
  constexpr SettledGlyphs() {
    for (std::size_t byte = 0; byte < kByteValues; ++byte) {
      const auto glyph = static_cast<char>(byte);
      row_of_lower_[byte] = ReachesUp(glyph) ? kReachedRow : kOpenRow;
      settled_[kOpenRow + byte] = Settled(glyph, false);
      settled_[kReachedRow + byte] = Settled(glyph, true);
    }
  }

  constexpr char Of(char glyph, char lower) const {
    return settled_[row_of_lower_[ByteIndex(lower)] + ByteIndex(glyph)];
  }
  constexpr char WithNothingBelow(char glyph) const {
    return settled_[kOpenRow + ByteIndex(glyph)];
  }

 private:
  static constexpr std::size_t kOpenRow = 0;
  static constexpr std::size_t kReachedRow = kByteValues;

  std::array<std::uint16_t, kByteValues> row_of_lower_{};
  std::array<char, 2 * kByteValues> settled_{};
};

constexpr SettledGlyphs kSettledGlyphs;

// Settles the connectors of `upper` against the line directly below it, which is final already;
// past the end of the line below nothing reaches up.
void SettleAgainstLowerLine(std::span<char> upper, std::string_view lower) {
  const std::size_t width = std::min(upper.size(), kDrawnWidth);
  const std::size_t below = std::min(width, lower.size());
  std::size_t column = 0;
  for (; column < below; column += kCellWidth) {
    upper[column] = kSettledGlyphs.Of(upper[column], lower[column]);
  }
  for (; column < width; column += kCellWidth) {
    upper[column] = kSettledGlyphs.WithNothingBelow(upper[column]);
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
