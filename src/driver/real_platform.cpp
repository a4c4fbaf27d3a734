#include "driver/real_platform.h"

#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "driver/run.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/posix_platform.h"
#include "platform/terminal.h"

namespace net_tree {

namespace {

// Lines for other programs to read are never wrapped.
constexpr int kUnwrappedWidth = std::numeric_limits<int>::max();

// Where the console of a mode writes, how wide its rows are and whether it clears the screen.
struct ConsoleSetting {
  ByteSink& out;
  int width;
  bool can_clear;
};

// The picture goes to standard output as wide as the terminal; the lines of a check go there
// unwrapped. A format run's standard output carries the document alone, so its console, which
// then shows only the error line of a failure, is standard error.
ConsoleSetting ConsoleFor(RunMode mode, ByteSink& out, ByteSink& err) {
  switch (mode) {
    case RunMode::kDraw: {
      const TerminalTraits terminal = QueryTerminal(STDOUT_FILENO, std::getenv("TERM"));
      return {out, ChooseConsoleWidth(std::getenv("COLUMNS"), terminal.columns),
              terminal.can_clear};
    }
    case RunMode::kCheck:
      return {out, kUnwrappedWidth, false};
    case RunMode::kJson:
    case RunMode::kDot:
      return {err, kUnwrappedWidth, false};
  }
  return {out, kUnwrappedWidth, false};
}

int RunOnRealPlatform(const RunOptions& options, ByteSink& out, ByteSink& err) {
  const ConsoleSetting setting = ConsoleFor(options.mode, out, err);
  TerminalConsole console(setting.out, err, setting.width, setting.can_clear);
  PosixFileSystem file_system;
  Files files(file_system);
  PosixCommandRunner commands;
  Platform platform{console, files, commands};
  return RunNetTree(platform, options, out);
}

}  // namespace

int Main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  FdSink out(STDOUT_FILENO);
  FdSink err(STDERR_FILENO);
  const CommandLineAnswer answer = AnswerCommandLine(arguments, out, err);
  if (answer.exit_status) return *answer.exit_status;
  return RunOnRealPlatform(answer.run, out, err);
}

}  // namespace net_tree
