// Where one node stands, as one JSON document.
#pragma once

#include <string>

#include "nodelist/listing.h"
#include "review/node_lookup.h"

namespace net_tree {

/// The standing as one JSON document; for kShown the node in the tree, each hop of its route
/// and each reported line with its "listing".
std::string FormatNodeAsJson(const NodeStanding& standing, const ListedLines& lines,
                             const std::string& list_name, Listings listings);

}  // namespace net_tree
