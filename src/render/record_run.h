// The record of a run, made from what the run leaves: the reports as they were made, the pruned
// node table and the tree model.
#pragma once

#include <string_view>
#include <vector>

#include "nodelist/node_table.h"
#include "nodelist/report.h"
#include "render/run_record.h"
#include "tree/tree_model.h"

namespace net_tree {

/// The record of a run that drew its tree. Each node line is either an entry of `pruned_table`
/// (in the tree, with its level) or the entry of one of `reports`; the node lines come in the
/// order of their line numbers.
RunRecord RecordRun(std::string_view title, std::string_view date,
                    const std::vector<KeptReport>& reports, const NodeTable& pruned_table,
                    const TreeModel& tree);

}  // namespace net_tree
