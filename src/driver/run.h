// The run sequence and its error trap.
#pragma once

#include "platform/platform.h"

namespace net_tree {

/// Runs the whole job on `platform`; gives the exit status: 0 for a normal run, the error
/// number when the error trap ended it, 128 + N when signal N interrupted it (the caller then
/// ends the program by that signal).
int RunNetTree(Platform& platform);

}  // namespace net_tree
