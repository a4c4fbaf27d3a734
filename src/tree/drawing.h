// The drawing pass: settles the box-drawing connectors of the raw tree lines, the drawing of the
// tree model.
#pragma once

#include <string>
#include <vector>

#include "routes/tree_model.h"

namespace net_tree {

/// Removes vertical lines that lead to nothing below, and turns "└" into "├" and "─" into "┬"
/// where the character below still reaches up. Lines are compared bottom up.
void DrawTree(std::vector<std::string>& lines);

/// The drawn tree lines of `tree`: its raw tree lines with their connectors settled.
std::vector<std::string> DrawnTreeLines(const TreeModel& tree);

}  // namespace net_tree
