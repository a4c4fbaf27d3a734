// The run as one self-contained HTML page: the figures and the modem codes, the reports, the
// tree as nested lists that fold, and the node list.
#pragma once

#include <span>
#include <string>

#include "render/page_frame.h"
#include "render/run_record.h"
#include "review/list_check.h"

namespace net_tree {

/// The page, in UTF-8, ended by a line break. It loads nothing: its style and script are
/// inline, named by their hashes in its Content-Security-Policy, which forbids every other
/// load. Beside its heading and the list's date (see BeginPage) it holds
///   - the figures: the nodes in the tree, the node lines reported, the deepest level and its
///     first node, and the nodes that serve the most nodes directly;
///   - the modem codes with what they stand for and how many nodes of the tree have each;
///   - the reports in the order of the run, each with a link to its line of the node list
///     and, where the tree has the place, to the node (a duplicate) or to its server;
///   - the tree (see AppendTreeSection), every node with its number, its modem code and its
///     listing, every branch open, so that a browser without script shows the whole tree;
///   - the node list, one item per node line, as written.
/// `line_texts` holds the text of node line N at N - 1, in CP437; a line it lacks shows empty.
/// Without the listings (options.with_listing false), no listing stands beside a node or a
/// report, and the node list shows of each line columns 1-5 and 60 on.
/// Against an older list (`news` given), the figures count the reports it does not make and
/// each of those is marked "new:".
std::string FormatRunAsHtml(const RunRecord& run, std::span<const std::string> line_texts,
                            const PageOptions& options, const NewReports* news = nullptr);

}  // namespace net_tree
