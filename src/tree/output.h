// Tree output: the drawn lines with every node's modem code, to the console and the tree file.
#pragma once

#include <string>
#include <vector>

#include "nodelist/node_table.h"
#include "nodelist/report.h"

namespace net_tree {

/// Writes each drawn line with the modem codes of its nodes to the console, then to the tree file.
void WriteTree(const RunOutput& output, const std::vector<std::string>& lines,
               const NodeTable& table);

}  // namespace net_tree
