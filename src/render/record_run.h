// The record of a run, made from what the run leaves: the reports as they were made, the pruned
// node table, the tree model and the lines.
#pragma once

#include <string_view>

#include "render/run_record.h"
#include "routes/read_list.h"

namespace net_tree {

/// The record of a run that drew the tree of `list`, which kept its reports and lines. Each
/// node line is either an entry of the pruned table (in the tree, with its level) or the entry
/// of one of the reports; the node lines come in the order of their line numbers, each with its
/// listing.
RunRecord RecordRun(std::string_view title, std::string_view date, const ReadList& list);

}  // namespace net_tree
