#include "tree/drawing.h"

#include <algorithm>
#include <cstddef>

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

void RemoveVerticalsOfLastLine(std::string& line) {
  for (std::size_t column = 0; column < kDrawnWidth && column < line.size(); column += kCellWidth) {
    if (line[column] == kVertical) line[column] = ' ';
  }
}

// Settles the connectors of `upper` against the line directly below it, which is final already;
// past the end of the line below nothing reaches up.
void SettleAgainstLowerLine(std::string& upper, const std::string& lower) {
  const std::size_t width = std::min(upper.size(), kDrawnWidth);
  for (std::size_t column = 0; column < width; column += kCellWidth) {
    const bool lower_reaches_up = column < lower.size() && ReachesUp(lower[column]);
    upper[column] = Settled(upper[column], lower_reaches_up);
  }
}

}  // namespace

void DrawTree(std::vector<std::string>& lines) {
  if (lines.empty()) return;
  RemoveVerticalsOfLastLine(lines.back());
  // Bottom up: a vertical line is removed from its lowest end before the line above looks at it.
  for (std::size_t lower = lines.size() - 1; lower >= 1; --lower) {
    SettleAgainstLowerLine(lines[lower - 1], lines[lower]);
  }
}

}  // namespace net_tree
