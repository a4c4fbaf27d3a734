#include "driver/real_platform.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "driver/error_trap.h"
#include "driver/run.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/posix_platform.h"
#include "platform/process_start.h"
#include "platform/terminal.h"

namespace net_tree {

namespace {

int RunOnRealPlatform(ByteSink& out, ByteSink& err) {
  const TerminalTraits terminal = QueryTerminal(STDOUT_FILENO, std::getenv("TERM"));
  TerminalConsole console(out, err, ChooseConsoleWidth(std::getenv("COLUMNS"), terminal.columns),
                          terminal.can_clear);
  PosixFileSystem file_system;
  Files files(file_system);
  PosixCommandRunner commands;
  Platform platform{console, files, commands};
  return RunNetTree(platform);
}

int AnswerOrRun(int argc, char** argv, ByteSink& out, ByteSink& err) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const std::optional<int> status = AnswerCommandLine(arguments, out, err)) return *status;
  return RunOnRealPlatform(out, err);
}

}  // namespace

int Main(int argc, char** argv) noexcept {
  FdSink out(STDOUT_FILENO);
  FdSink err(STDERR_FILENO);
  if (const std::optional<StartFailure> failure = StartProcess()) {
    return TrapFailureWithoutPlatform(out, err, failure->error_number, failure->site,
                                      failure->reason);
  }
  try {
    return AnswerOrRun(argc, argv, out, err);
  } catch (...) {
    // Only a failed allocation gets this far: before the run's trap exists, or in that trap.
    return TrapFailureWithoutPlatform(out, err, ErrorNumber::kOutOfStringSpace, Site::kTextMemory,
                                      "out of memory for texts");
  }
}

}  // namespace net_tree
