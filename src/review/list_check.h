// The check of a list that was read: a line for each report, where it stands, and a summary.
#pragma once

#include <string>
#include <string_view>

#include "nodelist/report.h"
#include "routes/read_list.h"

namespace net_tree {

/// "bbslist.net:15: <Error> Node   37: No Server listed", with its line end.
std::string CheckLine(std::string_view list_name, const NodeReport& report);

/// "bbslist.net: 41 node lines, 33 in the tree, 8 reported", with its line end.
std::string CheckSummary(const ReadList& list);

}  // namespace net_tree
