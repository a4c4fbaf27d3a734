#include "driver/command_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "driver/error_messages.h"
#include "driver/run.h"
#include "net_tree_version.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/posix_platform.h"

namespace net_tree {

namespace {

constexpr std::string_view kVersionText = "net_tree " NET_TREE_VERSION "\n";
constexpr std::string_view kUsageLine = "Usage: net_tree [--help | --version]\n";

std::optional<int> TerminalColumns(int fd) {
  if (isatty(fd) == 0) return std::nullopt;
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return std::nullopt;
  return static_cast<int>(size.ws_col);
}

void WriteAll(ByteSink& sink, std::string_view text) {
  // A usage or help text that cannot be written has nowhere else to go.
  (void)sink.Write(text.data(), text.size());
}

int RunOnRealPlatform() {
  FdSink out(STDOUT_FILENO);
  FdSink err(STDERR_FILENO);
  const std::optional<int> terminal_columns = TerminalColumns(STDOUT_FILENO);
  TerminalConsole console(out, err, ChooseConsoleWidth(std::getenv("COLUMNS"), terminal_columns),
                          isatty(STDOUT_FILENO) != 0);
  PosixFileSystem file_system;
  Files files(file_system);
  PosixCommandRunner commands;
  Platform platform{console, files, commands};
  return RunNetTree(platform);
}

}  // namespace

Request ParseCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return Request::kRun;
  if (arguments.size() > 1) return Request::kUsageError;
  const std::string& argument = arguments.front();
  if (argument == "--help" || argument == "-h") return Request::kHelp;
  if (argument == "--version") return Request::kVersion;
  return Request::kUsageError;
}

int Main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  FdSink out(STDOUT_FILENO);
  FdSink err(STDERR_FILENO);
  switch (ParseCommandLine(arguments)) {
    case Request::kRun:
      return RunOnRealPlatform();
    case Request::kHelp:
      WriteAll(out, HelpText());
      return 0;
    case Request::kVersion:
      WriteAll(out, kVersionText);
      return 0;
    case Request::kUsageError:
      WriteAll(err, "net_tree: takes no arguments besides --help and --version\n");
      WriteAll(err, kUsageLine);
      return kUsageExitStatus;
  }
  return kUsageExitStatus;
}

}  // namespace net_tree
