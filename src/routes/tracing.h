// Route tracing and pruning: every entry's level, reports of broken routes, removal of them.
#pragma once

#include "nodelist/node_table.h"
#include "nodelist/report.h"

namespace net_tree {

/// Gives every entry whose chain of servers reaches the root its level; flags every other entry
/// broken and reports it to `reporter`, in table order: an unknown
/// server as an invalid connect, a chain that comes back to a node it passed as a circular
/// connect. Each entry's result is what tracing it alone would give; the whole table is traced
/// in time linear in its size.
void TraceRoutes(Reporter& reporter, NodeTable& table);

/// Tracing followed by pruning: the route analysis phase of the run.
void TraceAndPruneRoutes(Reporter& reporter, NodeTable& table);

}  // namespace net_tree
