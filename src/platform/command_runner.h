// The command interpreter: starts one fixed command line, and waits for it to end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace net_tree {

/// The first line that a command wrote to its standard error is kept up to this many bytes.
inline constexpr std::size_t kCommandErrorLineLimit = 200;

/// A command that was started and is not waited for yet. Dropping it unwaited ends the command
/// and whatever it started, and waits for that end.
class RunningCommand {
 public:
  virtual ~RunningCommand() = default;
  /// Waits for the command to end and gives the first line it wrote to its standard error
  /// (empty when it wrote none). Throws Failure kCommandFailed (with the site it was started
  /// at) when it ends by a signal or with a status other than 0, the reason naming the status
  /// and that line; throws Interruption, having ended the command, when a signal is noted.
  virtual std::string Wait() = 0;
};

/// A file size limit that limits nothing.
inline constexpr std::uint64_t kNoFileSizeLimit = UINT64_MAX;

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  /// Starts `command_line` through the command interpreter, which may write files of at most
  /// `file_size_limit` bytes (a smaller limit of the program's own stays): a
  /// command that writes without end is stopped there. Throws Failure kCommandFailed (with
  /// `site`) when the interpreter cannot be started.
  virtual std::unique_ptr<RunningCommand> Start(std::string_view command_line,
                                                std::uint64_t file_size_limit, Site site) = 0;
  /// Start without a file size limit of its own.
  std::unique_ptr<RunningCommand> Start(std::string_view command_line, Site site) {
    return Start(command_line, kNoFileSizeLimit, site);
  }
  /// Start and Wait in one.
  std::string Run(std::string_view command_line, std::uint64_t file_size_limit, Site site) {
    return Start(command_line, file_size_limit, site)->Wait();
  }
  std::string Run(std::string_view command_line, Site site) {
    return Run(command_line, kNoFileSizeLimit, site);
  }
};

/// The reason of a command's failure: "<command line>: <what>", and ": <error line>" when the
/// command said something on its standard error.
inline std::string CommandFailureReason(std::string_view command_line, std::string_view what,
                                        std::string_view error_line) {
  std::string reason(command_line);
  reason.append(": ").append(what);
  if (!error_line.empty()) reason.append(": ").append(error_line);
  return reason;
}

}  // namespace net_tree
