#include "driver/real_platform.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "driver/run.h"
#include "platform/files.h"
#include "platform/interruption.h"
#include "platform/platform.h"
#include "platform/posix_platform.h"
#include "platform/terminal.h"

namespace net_tree {

namespace {

int RunOnRealPlatform(ByteSink& out, ByteSink& err) {
  NoteInterruptSignals();
  const TerminalTraits terminal = QueryTerminal(STDOUT_FILENO, std::getenv("TERM"));
  TerminalConsole console(out, err, ChooseConsoleWidth(std::getenv("COLUMNS"), terminal.columns),
                          terminal.can_clear);
  PosixFileSystem file_system;
  Files files(file_system);
  PosixCommandRunner commands;
  Platform platform{console, files, commands};
  return RunNetTree(platform);
}

}  // namespace

int Main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  FdSink out(STDOUT_FILENO);
  FdSink err(STDERR_FILENO);
  if (const std::optional<int> status = AnswerCommandLine(arguments, out, err)) return *status;
  const int status = RunOnRealPlatform(out, err);
  // An interrupted run, its files closed by the trap, ends by the signal, as the caller expects.
  if (const int signal_number = NotedInterruption(); signal_number != 0) {
    EndBySignal(signal_number);
  }
  return status;
}

}  // namespace net_tree
