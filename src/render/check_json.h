// The check of a node list as one JSON document.
#pragma once

#include <string>

#include "nodelist/listing.h"
#include "review/list_check.h"
#include "routes/read_list.h"

namespace net_tree {

/// {"format", "list" (the list as the user named it), "node_line_count", "in_tree",
///  "reports": [report objects in the order of the run, with their listings for kShown]}, in
///  UTF-8. Against an older list (`news` given), "old_list" (its name) and "new_reports" (their
///  count) follow "in_tree", and each report has "new".
std::string FormatCheckAsJson(const ReadList& list, Listings listings,
                              const NewReports* news = nullptr);

}  // namespace net_tree
