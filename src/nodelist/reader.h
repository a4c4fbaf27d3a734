// The node list reader: node lines of "bbslist.net" up to the end marker line.
#pragma once

#include <string_view>

#include "nodelist/node_table.h"
#include "nodelist/report.h"
#include "platform/files.h"

namespace net_tree {

/// The characters of `line` in columns `first` to `last` (1-based), as many as are there.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last);

/// Reads node lines from `node_list` until the end marker line ("!EOF" in columns 1-4),
/// building, classifying and validating one entry per line; reports go to `output`. Throws
/// Failure kInputPastEnd when the file ends before the end marker line.
void ReadNodeList(InputFile& node_list, const RunOutput& output, NodeTable& table);

}  // namespace net_tree
