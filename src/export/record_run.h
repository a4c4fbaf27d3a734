// The record of a run, made from what the run leaves: the reports as they were made, the pruned
// node table and the drawn tree lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/run_record.h"
#include "nodelist/node_table.h"
#include "nodelist/report.h"

namespace net_tree {

/// The words of a report after its node number field: "No Server listed" for
/// "<Error> Node    5: No Server listed", "Node number out of range" for
/// "<Error> Node %10000 : Node number out of range".
std::string ReportWords(std::string_view line, std::int16_t node_number);

/// The record of a run that drew its tree. Each node line is either an entry of `pruned_table`
/// (in the tree, with its level) or the entry of one of `reports`; the node lines come in the
/// order of their line numbers. The tree is nested from `drawn_lines`, with the modem codes of
/// `pruned_table`.
RunRecord RecordRun(std::string_view title, std::string_view date,
                    const std::vector<KeptReport>& reports, const NodeTable& pruned_table,
                    const std::vector<std::string>& drawn_lines);

}  // namespace net_tree
