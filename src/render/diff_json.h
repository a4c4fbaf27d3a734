// The changes between two node lists as one JSON document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "review/list_diff.h"

namespace net_tree {

/// The changes as one JSON document.
std::string FormatDiffAsJson(const std::vector<ListChange>& changes, std::string_view new_name,
                             std::string_view old_name);

}  // namespace net_tree
