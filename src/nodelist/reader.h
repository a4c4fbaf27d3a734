// The node list reader: node lines of "bbslist.net" up to the end marker line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/node_table.h"
#include "nodelist/report.h"
#include "platform/files.h"

namespace net_tree {

/// The characters of `line` in columns `first` to `last` (1-based), as many as are there.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last);

/// Reads node lines from `node_list` until the end marker line ("!EOF" in columns 1-4),
/// building, classifying and validating one entry per line, which carries the line's number;
/// reports go to `reporter`. Gives the number of node lines read (the end marker line not
/// counted). Throws Failure kInputPastEnd when the file ends before the end marker line, and
/// Failure kDeviceIoError when the file changed while it was read (its size or modification
/// time is not what it was at the open).
/// `line_texts`, when given, receives the text of every node line as read (CP437), in order.
std::int64_t ReadNodeList(InputFile& node_list, Reporter& reporter, NodeTable& table,
                          std::vector<std::string>* line_texts = nullptr);

}  // namespace net_tree
