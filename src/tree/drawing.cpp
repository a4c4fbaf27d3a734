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

// True when `line` continues a vertical line at `column`; past its end nothing does.
bool ReachesUpAt(std::string_view line, std::size_t column) {
  return column < line.size() && ReachesUp(line[column]);
}

// The connector `upper` once the character below it is known: a vertical line that leads to
// nothing ends, a "─" or "└" with a sibling below turns into "┬" or "├".
char Settled(char upper, bool lower_reaches_up) {
  if (upper == kVertical && !lower_reaches_up) return ' ';
  if (upper == kHorizontal && lower_reaches_up) return kTee;
  if (upper == kCorner && lower_reaches_up) return kBranch;
  return upper;
}

// Settles the connectors of `upper` against the line directly below it, which is final already.
void SettleAgainstLowerLine(std::span<char> upper, std::string_view lower) {
  const std::size_t width = std::min(upper.size(), kDrawnWidth);
  for (std::size_t column = 0; column < width; column += kCellWidth) {
    upper[column] = Settled(upper[column], ReachesUpAt(lower, column));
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
