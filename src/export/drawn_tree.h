// The nesting of the drawn tree: which node stands below which, read from the drawn lines.
#pragma once

#include <string>
#include <vector>

#include "export/run_record.h"
#include "nodelist/node_table.h"

namespace net_tree {

/// The nodes of the drawn tree lines (CP437, cells of five characters: a connector column and
/// a node number in four positions) as nested nodes in drawing order, with the modem codes of
/// their entries in `table`. A cell shows a node when its number positions are not all blank,
/// so node 0 and negative nodes count; its level is its cell. The server of a node in cell c is
/// the nearest node in cell c - 1 above it, on its own line or an earlier one; the connectors
/// are not read, so raw and drawn lines nest alike. A node with no node in the cell before it
/// above it (in cell 1, the root) stands at the top. Throws Failure kOverflow at
/// kCellNodeNumber for a number that does not fit 16 bits, as the tree output reads cells.
std::vector<TreeNode> NestDrawnTree(const std::vector<std::string>& drawn_lines,
                                    const NodeTable& table);

}  // namespace net_tree
