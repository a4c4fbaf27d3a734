// Where one node stands, as one JSON document.
#pragma once

#include <string>

#include "review/node_lookup.h"

namespace net_tree {

/// The standing as one JSON document.
std::string FormatNodeAsJson(const NodeStanding& standing, const ListedLines& lines,
                             const std::string& list_name);

}  // namespace net_tree
