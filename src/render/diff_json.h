// The changes between two node lists as one JSON document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "review/list_diff.h"

namespace net_tree {

/// The changes as one JSON document; for kShown each change has its listings: "listing" (in the
/// new list) where the node stands in the new tree, "old_listing" where it stood in the old,
/// and the report of a new or resolved report its line's "listing".
std::string FormatDiffAsJson(const std::vector<ListChange>& changes, std::string_view new_name,
                             std::string_view old_name, Listings listings);

}  // namespace net_tree
