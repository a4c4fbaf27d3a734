#include "tree/drawing.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "text/layout.h"

namespace net_tree {

namespace {

// A tree line has at most one cell per level, so only these connector columns are settled.
constexpr std::size_t kDrawnWidth = kCellWidth * static_cast<std::size_t>(kMaxLevel);

// True when the character continues a vertical line from the line above.
bool ReachesUp(char glyph) { return glyph == kCorner || glyph == kVertical || glyph == kBranch; }

// The connector `glyph` once the character below it is known.
char Settled(char glyph, bool lower_reaches_up) {
  if (!lower_reaches_up) return glyph == kVertical ? ' ' : glyph;
  if (glyph == kHorizontal) return kTee;
  if (glyph == kCorner) return kBranch;
  return glyph;
}

void RemoveVerticalsOfLastLine(std::span<char> line) {
  for (std::size_t column = 0; column < kDrawnWidth && column < line.size(); column += kCellWidth) {
    if (line[column] == kVertical) line[column] = ' ';
  }
}

// Settles the connectors of `upper` against the line directly below it, which is final already;
// past the end of the line below nothing reaches up.
void SettleAgainstLowerLine(std::span<char> upper, std::string_view lower) {
  const std::size_t width = std::min(upper.size(), kDrawnWidth);
  for (std::size_t column = 0; column < width; column += kCellWidth) {
    const bool lower_reaches_up = column < lower.size() && ReachesUp(lower[column]);
    upper[column] = Settled(upper[column], lower_reaches_up);
  }
}

}  // namespace

void DrawTree(PackedLines& lines) {
  if (lines.size() == 0) return;
  RemoveVerticalsOfLastLine(lines.LineToChange(lines.size() - 1));
  // Bottom up: a vertical line is removed from its lowest end before the line above looks at it.
  for (std::size_t lower = lines.size() - 1; lower >= 1; --lower) {
    SettleAgainstLowerLine(lines.LineToChange(lower - 1), lines[lower]);
  }
}

}  // namespace net_tree
