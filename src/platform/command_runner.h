// The command interpreter: runs one fixed command line and waits for it.
#pragma once

#include <string_view>

#include "platform/failure.h"

namespace net_tree {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  /// Runs `command_line` through the command interpreter and waits for it to end. Throws
  /// Failure kCommandFailed (with `site`) when the interpreter cannot be started, the command
  /// ends by a signal, or it exits with a status other than 0; the reason names the status.
  virtual void Run(std::string_view command_line, Site site) = 0;
};

}  // namespace net_tree
