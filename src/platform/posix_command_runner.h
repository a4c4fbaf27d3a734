// The real command interpreter: the system shell.
#pragma once

#include <string_view>

#include "platform/command_runner.h"
#include "platform/failure.h"

namespace net_tree {

/// Runs the command line through /bin/sh -c with LC_ALL=C added to the child's environment
/// only (the tree relies on byte order, and a locale's collation passes over blanks). The
/// child's standard error is discarded; a shell status of 128 + N counts as ended by signal N.
class PosixCommandRunner : public CommandRunner {
 public:
  void Run(std::string_view command_line, Site site) override;
};

}  // namespace net_tree
