// Test helper: a list read from node lines as the reviews and documents read one.
#pragma once

#include <string>
#include <vector>

#include "routes/read_list.h"

namespace net_tree {

/// The list of `lines` (each ended by CR LF, as NodeLine makes them; the end marker follows
/// them) read with its reports and lines kept and its tree made in memory; its reports go
/// nowhere.
ReadList ListOfLines(const std::vector<std::string>& lines, std::string shown_name);

}  // namespace net_tree
