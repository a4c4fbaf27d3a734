// Reports of bad entries, and the two outputs every report and the tree go to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace net_tree {

/// Where the run writes what the operator reads: the console, and the tree file "net_tree.txt"
/// in the same words.
struct RunOutput {
  Console& console;
  OutputFile& tree_file;
};

/// Starts `report` afresh with "<Error> Node " and the node number field ("<Error> Node    7").
void StartNodeReport(std::string& report, std::int16_t node_number);

/// A report goes first to the console as a line of its own, then in the same words as one line
/// of the tree file.
void WriteReport(const RunOutput& output, std::string_view line, Site site);

}  // namespace net_tree
