// The list as a line diff should compare it: one line for each node line, in order of node
// number, saying what the run makes of it, and one for each report, so that a diff of two
// lists shows the nodes that changed and the reports that came or went, whatever the order
// of their lines.
#pragma once

#include <string>

#include "routes/read_list.h"

namespace net_tree {

/// Every node line of `list` (read with its reports and lines kept), ordered by node number,
/// then by where the line stands; each line in UTF-8, with its line end:
///   "5211 {1}: 5211 → 5210 → 521 → 52 → 5 → 1 | Lantern Hall BBS        Ashcombe ..."
///   a node in the tree: its modem code, its route, and its listing (ListingOf)
///   "37 {H}: not in the tree | Copper Beech BBS        Kingsford ..."
///   a line left out of the tree, followed by its report:
///   "37: <Error> Node   37: No Server listed"
/// No line names the list or a line number, which change with no change to the network.
std::string FormatListAsLines(const ReadList& list);

}  // namespace net_tree
