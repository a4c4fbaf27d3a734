// The real command interpreter: the system shell.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/command_runner.h"
#include "platform/failure.h"

namespace net_tree {

/// Runs the command line through /bin/sh -c with LC_ALL=C added to the child's environment
/// only (the tree relies on byte order, and a locale's collation passes over blanks). The child
/// runs in the program's process group, so that a signal to the whole group reaches it too,
/// and dies with the program (PR_SET_PDEATHSIG); it starts with an empty signal mask and
/// SIGPIPE, SIGXFSZ and the interrupt signals at their default actions (an interrupt signal the
/// program was started with ignored stays ignored). Its standard error goes to a pipe that the
/// wait drains, keeping the first line. A shell status of 128 + N counts as ended by signal N;
/// a signal noted by the time the command ended wins over its status. The child's file size
/// limit (RLIMIT_FSIZE), soft and hard, is at most the one asked for, so that a write beyond it
/// ends the command by SIGXFSZ and the command cannot raise it. It starts in the current
/// directory. Ending the command ends the shell and the processes below it.
class PosixCommandRunner : public CommandRunner {
 public:
  using CommandRunner::Start;
  std::unique_ptr<RunningCommand> Start(std::string_view command_line,
                                        std::uint64_t file_size_limit, Site site) override;
};

}  // namespace net_tree
