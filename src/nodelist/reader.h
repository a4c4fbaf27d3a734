// The node list reader: node lines of "bbslist.net" (file 1) up to the end marker line.
#pragma once

#include <string_view>

#include "nodelist/node_table.h"
#include "platform/platform.h"

namespace net_tree {

/// The characters of `line` in columns `first` to `last` (1-based), as many as are there.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last);

/// Reads node lines from file 1 until the end marker line ("!EOF" in columns 1-4), building,
/// classifying and validating one entry per line; reports go to the console and the tree file.
void ReadNodeList(Platform& platform, NodeTable& table);

}  // namespace net_tree
