// The review options: the check of the node list, the change between two lists, where one
// node stands and the list as lines for a line diff. Each reads its lists as a run does, in
// memory: no file is written, no sort runs and no lock is taken.
#pragma once

#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/byte_sink.h"
#include "platform/platform.h"

namespace net_tree {

/// The node list as the user named it: "bbslist.net", "lists/north/bbslist.net" for -C lists
/// -C north, "/srv/bbs/bbslist.net" for -C /srv/bbs.
std::string ShownPath(const std::vector<std::string>& directories, const std::string& name);

/// The review that `options` ask for, its text or document written to `out`, once the
/// directories are entered; it reads the list of the options (bbslist.net when they name
/// none). The check gives 0 when nothing was reported and 1 when something was, and against
/// an older list 1 only when something the older list does not report was; the diff 0 when
/// the trees and their reports are the same and 1 when they differ; the node view 0 when the
/// node is in the tree and 1 when it is not; the list as lines 0.
int RunReview(Platform& platform, const RunOptions& options, ByteSink& out);

}  // namespace net_tree
