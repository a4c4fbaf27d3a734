// Entry validation: the no-server, node-number-range and duplicate rules.
#pragma once

#include "nodelist/node_table.h"
#include "nodelist/report.h"

namespace net_tree {

enum class Verdict { kAccepted, kRejected };

/// Decides whether `entry`, built from the current node line, joins `table`; every rejection is
/// reported to `reporter`. Does not change the table.
Verdict ValidateEntry(Reporter& reporter, const NodeTable& table, const Entry& entry);

}  // namespace net_tree
