// Tree output: the drawn lines with every node's modem code, to the console and the tree file.
#pragma once

#include <string>
#include <vector>

#include "nodelist/node_table.h"
#include "platform/platform.h"

namespace net_tree {

void WriteTree(Platform& platform, const std::vector<std::string>& lines, const NodeTable& table);

}  // namespace net_tree
