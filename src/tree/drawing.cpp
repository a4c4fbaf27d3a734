#include "tree/drawing.h"

#include <algorithm>
#include <cstddef>

#include "routes/transformation.h"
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

// Settles the connectors of `upper` against the line directly below it, which is final already.
// The columns the line below has are settled in one loop without bounds checks; past its end
// nothing reaches up. Both lines are walked through plain pointers, which the stores into the
// line cannot change, so nothing is loaded again from the strings.
void SettleAgainstLowerLine(std::string& upper, const std::string& lower) {
  const std::size_t width = std::min(upper.size(), kDrawnWidth);
  const std::size_t below_width = std::min(width, lower.size());
  char* const glyphs = upper.data();
  const char* const below = lower.data();
  std::size_t column = 0;
  for (; column < below_width; column += kCellWidth) {
    glyphs[column] = Settled(glyphs[column], ReachesUp(below[column]));
  }
  for (; column < width; column += kCellWidth) glyphs[column] = Settled(glyphs[column], false);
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

std::vector<std::string> DrawnTreeLines(const TreeModel& tree) {
  std::vector<std::string> lines = UnpackedLines(RawTreeLines(tree));
  DrawTree(lines);
  return lines;
}

}  // namespace net_tree
