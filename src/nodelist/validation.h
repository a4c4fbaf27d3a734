// Entry validation: the no-server, node-number-range and duplicate rules.
#pragma once

#include "nodelist/node_table.h"
#include "platform/platform.h"

namespace net_tree {

enum class Verdict { kAccepted, kRejected };

/// Decides whether `entry`, built from the current node line, joins `table`; every rejection is
/// reported on the console and then in the tree file. Does not change the table.
Verdict ValidateEntry(Platform& platform, const NodeTable& table, const Entry& entry);

}  // namespace net_tree
