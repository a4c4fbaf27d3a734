// The real command interpreter: the system shell.
#pragma once

#include <memory>
#include <string_view>

#include "platform/command_runner.h"
#include "platform/failure.h"

namespace net_tree {

/// Runs the command line through /bin/sh -c with LC_ALL=C added to the child's environment
/// only (the tree relies on byte order, and a locale's collation passes over blanks). The child
/// runs in a process group of its own, with an empty signal mask and SIGPIPE, SIGXFSZ and the
/// interrupt signals at their default actions (an interrupt signal the program was started with
/// ignored stays ignored). Its standard error goes to a pipe that the wait drains, keeping the
/// first line. A shell status of 128 + N counts as ended by signal N.
class PosixCommandRunner : public CommandRunner {
 public:
  std::unique_ptr<RunningCommand> Start(std::string_view command_line, Site site) override;
};

}  // namespace net_tree
