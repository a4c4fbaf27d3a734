#include "platform/posix_command_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace net_tree {

namespace {

constexpr std::string_view kLocaleVariable = "LC_ALL=";
constexpr const char* kShellPath = "/bin/sh";

// The child's environment: ours, with LC_ALL=C in place of any LC_ALL of our own.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (!variable.starts_with(kLocaleVariable)) environment.emplace_back(variable);
  }
  // LC_ALL=C: the tree relies on byte order, and a locale's collation passes over blanks.
  environment.emplace_back("LC_ALL=C");
  return environment;
}

// The null-terminated pointer array that posix_spawn takes, over strings that outlive it.
std::vector<char*> PointerArray(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The child's standard error goes to /dev/null: the error trap's line is the one report of a
// failure, and the shell would add its own ("sort: not found", "Killed").
class QuietStandardError {
 public:
  QuietStandardError() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  ~QuietStandardError() { ::posix_spawn_file_actions_destroy(&actions_); }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// A shell reports a command that a signal ended as the status 128 + the signal number.
constexpr int kShellSignalStatusBase = 128;

std::optional<int> SignalThatEnded(int status) {
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  if (!WIFEXITED(status)) return std::nullopt;
  const int signal = WEXITSTATUS(status) - kShellSignalStatusBase;
  if (signal > 0 && signal < NSIG) return signal;
  return std::nullopt;
}

int WaitForChild(pid_t child, int& status) {
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

void PosixCommandRunner::Run(std::string_view command_line, Site site) {
  const std::string command(command_line);
  std::vector<std::string> arguments = {"sh", "-c", command};
  std::vector<std::string> environment = ChildEnvironment();
  const std::vector<char*> argv = PointerArray(arguments);
  const std::vector<char*> envp = PointerArray(environment);
  const auto failed = [&](const std::string& what) {
    return Failure(ErrorNumber::kCommandFailed, site, what);
  };

  const QuietStandardError quiet;
  pid_t child = 0;
  if (const int error =
          ::posix_spawn(&child, kShellPath, quiet.actions(), nullptr, argv.data(), envp.data());
      error != 0) {
    throw failed(std::string("cannot start ") + kShellPath + ": " + DescribeErrno(error));
  }
  int status = 0;
  if (const int error = WaitForChild(child, status); error != 0) {
    throw failed(command + ": cannot wait for it: " + DescribeErrno(error));
  }
  if (const std::optional<int> signal = SignalThatEnded(status)) {
    throw failed(command + ": killed by signal " + std::to_string(*signal));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    throw failed(command + ": exited with status " + std::to_string(WEXITSTATUS(status)));
  }
}

}  // namespace net_tree
