// Reports of bad entries: their first words, shared by every rule that turns an entry away.
#pragma once

#include <cstdint>
#include <string>

namespace net_tree {

/// Starts `report` afresh with "<Error> Node " and the node number field ("<Error> Node    7").
void StartNodeReport(std::string& report, std::int16_t node_number);

}  // namespace net_tree
