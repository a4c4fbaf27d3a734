// One whole run on an in-memory platform, checked against the node list model.
#pragma once

#include <string_view>

namespace net_tree {

/// Runs the program with `node_list` as "bbslist.net" and aborts when its exit status, its
/// reports, its files, its console text or its tree disagree with what the node list demands.
void CheckRunOn(std::string_view node_list);

}  // namespace net_tree
