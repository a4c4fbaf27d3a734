// The drawing pass: settles the box-drawing connectors of the raw tree lines in place.
#pragma once

#include <string>
#include <vector>

namespace net_tree {

/// CP437 bytes of the tree's connectors.
inline constexpr char kHorizontal = '\xC4';  // ─
inline constexpr char kTee = '\xC2';         // ┬
inline constexpr char kCorner = '\xC0';      // └
inline constexpr char kBranch = '\xC3';      // ├
inline constexpr char kVertical = '\xB3';    // │

/// Removes vertical lines that lead to nothing below, and turns "└" into "├" and "─" into "┬"
/// where the character below still reaches up. Lines are compared bottom up.
void DrawTree(std::vector<std::string>& lines);

}  // namespace net_tree
