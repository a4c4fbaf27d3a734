// The drawing pass: settles the box-drawing connectors of the raw tree lines in place.
#pragma once

#include "tree/tree_lines.h"

namespace net_tree {

/// Removes vertical lines that lead to nothing below, and turns "└" into "├" and "─" into "┬"
/// where the character below still reaches up. Lines are compared bottom up.
void DrawTree(PackedLines& lines);

}  // namespace net_tree
