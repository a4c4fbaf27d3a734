// The change review as one self-contained HTML page.
#pragma once

#include <string>
#include <vector>

#include "render/page_frame.h"
#include "review/list_diff.h"
#include "routes/read_list.h"

namespace net_tree {

/// The page of the changes from `old_list` to `new_list` (both read with their reports and
/// lines kept, each with its tree), in UTF-8, ended by a line break, as self-contained as the
/// run's page (see FormatRunAsHtml). Beside its heading and the new list's date it holds
///   - the summary line of the text form (FormatDiffAsText);
///   - the legend of the marks;
///   - the new tree (see AppendTreeSection), its added, moved and re-coded nodes marked, the
///     moved ones with their old route and the re-coded ones with their old code;
///   - the nodes gone from the tree, each with its old code and old route, and the new and the
///     resolved reports, each where it stands ("old.net:12: <Error> ...").
/// Every node and report carries its listing, from the list it stands in, unless
/// options.with_listing is false.
std::string FormatDiffAsHtml(const std::vector<ListChange>& changes, const ReadList& new_list,
                             const ReadList& old_list, const PageOptions& options);

}  // namespace net_tree
