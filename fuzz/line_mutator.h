// Mutations at the level of node lines, so that the fuzzer reaches deep trees, loops, duplicates
// and unknown servers faster than byte flips alone would.
#pragma once

#include <cstdint>
#include <string>

namespace net_tree {

/// Applies one line-level change to `node_list`, a node list with CR LF lines: sets the node
/// number or server field of a line to a small number, or copies, removes, swaps or adds a line.
/// Gives false when the list has no line to work on and nothing was changed.
bool MutateNodeLines(std::string& node_list, std::uint32_t seed);

}  // namespace net_tree
