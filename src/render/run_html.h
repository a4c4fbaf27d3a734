// The run as one self-contained HTML page: the reports, and the tree as nested lists that fold.
#pragma once

#include <span>
#include <string>

#include "render/run_record.h"

namespace net_tree {

/// The page, in UTF-8, ended by a line break. It loads nothing: its style and script are
/// inline, and its Content-Security-Policy forbids every other load. It holds
///   - the title and the date;
///   - the reports in the order of the run, each with a link to its line of the node list and,
///     where the tree has the place, to the node (a duplicate) or to its server;
///   - the tree as nested lists in drawing order (role tree, treeitem and group), every node
///     with its number, its modem code and, as its title, the text of its node line; every
///     list open, so that a browser without script shows the whole tree;
///   - the node list, one item per node line.
/// `line_texts` holds the text of node line N at N - 1, in CP437; a line it lacks shows empty.
/// Every text from the list is escaped, and control characters but the tab show as U+FFFD.
std::string FormatRunAsHtml(const RunRecord& run, std::span<const std::string> line_texts);

}  // namespace net_tree
