// Tree output: the drawn lines with every node's modem code, to the console and the tree file.
#pragma once

#include "nodelist/report.h"
#include "tree/tree_lines.h"
#include "tree/tree_model.h"

namespace net_tree {

/// Writes each drawn line of `tree` (its raw tree lines, drawn) to the console, then to the tree
/// file, every cell followed by its code field: the modem code of the node in it, cut or
/// padded with blanks to three positions; three blanks for a cell without a node and for a node
/// numbered 0 or below; nothing for a node that no entry holds, so the rest of its line stands
/// further left. Every cell and code field is a piece of its own on the console.
void WriteTree(const RunOutput& output, const PackedLines& drawn_lines, const TreeModel& tree);

}  // namespace net_tree
