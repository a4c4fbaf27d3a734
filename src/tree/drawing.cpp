#include "tree/drawing.h"

#include <cstddef>

#include "text/layout.h"

namespace net_tree {

namespace {

// A tree line has at most one cell per level, so only these connector columns are settled.
constexpr std::size_t kDrawnWidth = kCellWidth * static_cast<std::size_t>(kMaxLevel);

// True when the character continues a vertical line from the line above; a column beyond the
// end of the line holds nothing and does not.
bool ReachesUp(const std::string& line, std::size_t column) {
  if (column >= line.size()) return false;
  const char glyph = line[column];
  return glyph == kCorner || glyph == kVertical || glyph == kBranch;
}

void RemoveVerticalsOfLastLine(std::string& line) {
  for (std::size_t column = 0; column < kDrawnWidth && column < line.size(); column += kCellWidth) {
    if (line[column] == kVertical) line[column] = ' ';
  }
}

// Settles the connectors of `upper` against the line directly below it, which is final already.
void SettleAgainstLowerLine(std::string& upper, const std::string& lower) {
  for (std::size_t column = 0; column < kDrawnWidth && column < upper.size();
       column += kCellWidth) {
    char& glyph = upper[column];
    const bool lower_reaches_up = ReachesUp(lower, column);
    if (glyph == kVertical && !lower_reaches_up) {
      glyph = ' ';
    } else if (glyph == kHorizontal && lower_reaches_up) {
      glyph = kTee;
    } else if (glyph == kCorner && lower_reaches_up) {
      glyph = kBranch;
    }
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
