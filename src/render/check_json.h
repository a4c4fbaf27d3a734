// The check of a node list as one JSON document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/report.h"

namespace net_tree {

/// {"format", "list" (the list as the user named it), "node_line_count", "in_tree",
///  "reports": [report objects in the order of the run]}, in UTF-8.
std::string FormatCheckAsJson(std::string_view list_name, std::int64_t node_lines,
                              std::size_t in_tree, const std::vector<KeptReport>& reports);

}  // namespace net_tree
