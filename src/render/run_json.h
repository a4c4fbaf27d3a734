// The run as one JSON document.
#pragma once

#include <string>

#include "nodelist/listing.h"
#include "render/run_record.h"

namespace net_tree {

/// Version of the shape of every document, its "format" member; it changes when a member
/// changes its meaning or goes away, not when members are added.
inline constexpr int kJsonFormatVersion = 1;

/// The document, in UTF-8, ended by a line break:
///   {"format": 1, "title": ..., "date": ...,
///    "node_lines": [{"line", "file_line", "node", "server", "modem", "level",
///                    "outcome": "tree"}, or with "outcome": "report" and the members of
///                   WriteReportMembers (the kind, the other nodes, "report": the words), ...],
///    "tree": [{"node", "modem", "children": [...]}]}, each list of nodes in drawing order;
/// for kShown every node line and every node of the tree with its "listing".
std::string FormatRunAsJson(const RunRecord& run, Listings listings);

}  // namespace net_tree
