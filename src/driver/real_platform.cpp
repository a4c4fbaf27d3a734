#include "driver/real_platform.h"

#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "driver/error_trap.h"
#include "driver/run.h"
#include "platform/files.h"
#include "platform/interruption.h"
#include "platform/platform.h"
#include "platform/posix_platform.h"
#include "platform/process_start.h"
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

// The picture goes to standard output as wide as the terminal. The standard output of a review
// or a document run carries the review or the document alone, so its console, which then shows
// only the error line of a failure, is standard error, unwrapped.
ConsoleSetting ConsoleFor(const RunOptions& options, ByteSink& out, ByteSink& err) {
  switch (options.mode) {
    case RunMode::kDraw: {
      const TerminalTraits terminal = QueryTerminal(STDOUT_FILENO, std::getenv("TERM"));
      return {out, ChooseConsoleWidth(std::getenv("COLUMNS"), terminal.columns),
              terminal.can_clear};
    }
    case RunMode::kCheck:
    case RunMode::kDiff:
    case RunMode::kNode:
    case RunMode::kTextconv:
    case RunMode::kDocument:
      return {err, kUnwrappedWidth, false};
  }
  return {out, kUnwrappedWidth, false};
}

int RunOnRealPlatform(const RunOptions& options, ByteSink& out, ByteSink& err) {
  NoteInterruptSignals();
  const ConsoleSetting setting = ConsoleFor(options, out, err);
  TerminalConsole console(setting.out, err, setting.width, setting.can_clear, options.charset);
  PosixFileSystem file_system;
  Files files(file_system);
  PosixCommandRunner commands;
  Platform platform{console, files, commands};
  RunOptions settled = options;
  settled.color = ColorsOn(options.color, isatty(STDOUT_FILENO) == 1, std::getenv("NO_COLOR"))
                      ? ColorChoice::kAlways
                      : ColorChoice::kNever;
  return RunNetTree(platform, settled, out);
}

int AnswerOrRun(int argc, char** argv, ByteSink& out, ByteSink& err) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLineAnswer answer = AnswerCommandLine(arguments, out, err);
  if (answer.exit_status) return *answer.exit_status;
  const int status = RunOnRealPlatform(answer.run, out, err);
  // An interrupted run, its files closed by the trap, ends by the signal, as the caller expects.
  if (const int signal_number = NotedInterruption(); signal_number != 0) {
    EndBySignal(signal_number);
  }
  return status;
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
