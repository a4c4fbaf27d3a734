#include "platform/posix_command_runner.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/interruption.h"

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

bool IsIgnored(int signal_number) {
  struct sigaction current {};
  return ::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// The signals the child starts with at their default actions: the two that the program
// ignores for itself, and the interrupt signals unless the program was started with them
// ignored, which the child then inherits. The program changes no other signal's action.
struct ChildDefaultSignals {
  std::array<int, 2 + std::size(kInterruptSignals)> numbers{};
  std::size_t count = 0;

  ChildDefaultSignals() {
    numbers[count++] = SIGPIPE;
    numbers[count++] = SIGXFSZ;
    for (const int signal_number : kInterruptSignals) {
      if (!IsIgnored(signal_number)) numbers[count++] = signal_number;
    }
  }
};

// Everything the child needs between its start and exec, made ready by the parent, so that the
// child only makes system calls.
struct ChildStart {
  const char* path = nullptr;
  char* const* argv = nullptr;
  char* const* envp = nullptr;
  int error_output = -1;
  int start_report = -1;  // where the child writes its errno when it cannot run the shell
  pid_t parent = 0;
  ChildDefaultSignals defaults;
  rlimit file_size_limit{};
};

// The child stays in the program's process group, so that a signal to the whole run (a
// terminal's Ctrl-C, `timeout -s KILL`, a cancelled job) reaches the shell and the sort too; a
// SIGKILL of the run's group would miss a group of their own. What such a group would give is
// had otherwise: a signal noted by the time the command ended counts before the command's
// status (Wait), and ending the command stops and kills every process below the shell
// (ProcessTree). The child also dies with the program (PR_SET_PDEATHSIG), which reaches the
// shell, but the sort only where the shell runs it in its place: the system shell forks it,
// hence the group. The parent is checked after the setting, as it may have ended before.
bool DiesWithParent(pid_t parent) {
  return ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == parent;
}

// The child: the default actions above, death with the parent, standard error onto the pipe,
// the file size limit and an empty signal mask, then the shell. A pipe end that is standard
// error already only loses its close-on-exec.
[[noreturn]] void StartShell(const ChildStart& start) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (std::size_t index = 0; index < start.defaults.count; ++index) {
    ::sigaction(start.defaults.numbers[index], &default_action, nullptr);
  }
  sigset_t empty;
  sigemptyset(&empty);
  const bool ready = DiesWithParent(start.parent) &&
                     (start.error_output == STDERR_FILENO
                          ? ::fcntl(STDERR_FILENO, F_SETFD, 0) == 0
                          : ::dup2(start.error_output, STDERR_FILENO) == STDERR_FILENO) &&
                     ::setrlimit(RLIMIT_FSIZE, &start.file_size_limit) == 0 &&
                     ::sigprocmask(SIG_SETMASK, &empty, nullptr) == 0;
  if (ready) ::execve(start.path, start.argv, start.envp);
  const int error = errno;
  // A parent that is gone reads nothing; one that waits learns why the shell did not run.
  [[maybe_unused]] const ssize_t reported = ::write(start.start_report, &error, sizeof error);
  ::_exit(127);
}

// The program's file size limit, lowered to `limit` for the child, soft and hard, so that the
// child cannot raise it again.
int ChildFileSizeLimit(std::uint64_t limit, rlimit& child_limit) {
  if (::getrlimit(RLIMIT_FSIZE, &child_limit) != 0) return errno;
  if (limit < child_limit.rlim_cur) child_limit.rlim_cur = static_cast<rlim_t>(limit);
  if (limit < child_limit.rlim_max) child_limit.rlim_max = static_cast<rlim_t>(limit);
  return 0;
}

// The errno value that the child wrote before it ended, or 0 once the shell runs (the report
// pipe closes on exec with nothing in it).
int ReadStartReport(int report) {
  int error = 0;
  ssize_t count = 0;
  while ((count = ::read(report, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  return count == sizeof error ? error : 0;
}

// Starts the child and waits until it runs the shell or has failed to; every signal is blocked
// meanwhile, so that no handler of the parent runs in the child. Gives 0 or the errno value.
// vfork, not fork, as the child only makes system calls: fork's copy of the page tables, and
// the faults after it, cost 3 to 6 % of a whole run (paired runs, interleaved one by one). The
// child reports through a pipe, not the memory it shares, so that a vfork that forks (as under
// valgrind) works alike.
int SpawnShell(ChildStart& start, pid_t& child) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  start.start_report = report[1];
  start.parent = ::getpid();
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &old);
  const pid_t pid = ::vfork();
  if (pid == 0) StartShell(start);
  const int fork_error = errno;
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ::close(report[1]);
  const int error = pid < 0 ? fork_error : ReadStartReport(report[0]);
  ::close(report[0]);
  if (pid < 0) return error;
  if (error != 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return error;
  }
  child = pid;
  return 0;
}

void CloseDescriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A pipe for the child's standard error, both ends closed on exec, the read end not blocking;
// gives 0 or the errno value, and sets the ends it opened.
int OpenErrorPipe(int& read_end, int& write_end) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
  read_end = ends[0];
  write_end = ends[1];
  return ::fcntl(read_end, F_SETFL, O_NONBLOCK) == 0 ? 0 : errno;
}

// A shell reports a command that a signal ended as the status 128 + the signal number.
constexpr int kShellSignalStatusBase = 128;

std::optional<int> SignalThatEnded(int status) {
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  if (!WIFEXITED(status)) return std::nullopt;
  const int signal = WEXITSTATUS(status) - kShellSignalStatusBase;
  if (signal > 0 && signal < NSIG) return signal;
  return std::nullopt;
}

// The shell and what it started, gathered top down from the children that /proc lists for
// each thread, each process stopped before its children are read, so that none can start
// another or let one go meanwhile; then all are ended at once. (The shell shares the program's
// process group, so a kill of the group would end the program too.) At most kLimit processes
// are gathered; without /proc only the shell is.
class ProcessTree {
 public:
  explicit ProcessTree(pid_t root) { Add(root); }

  void StopAndGather() noexcept {
    for (std::size_t index = 0; index < count_; ++index) {
      ::kill(pids_[index], SIGSTOP);
      AddChildren(pids_[index]);
    }
  }

  void Kill() const noexcept {
    for (std::size_t index = 0; index < count_; ++index) ::kill(pids_[index], SIGKILL);
  }

 private:
  static constexpr std::size_t kLimit = 256;

  void Add(pid_t pid) noexcept {
    if (count_ < kLimit) pids_[count_++] = pid;
  }

  void AddChildren(pid_t pid) noexcept {
    std::array<char, 64> path{};
    if (!Fits(std::snprintf(path.data(), path.size(), "/proc/%d/task", pid), path)) return;
    DIR* const tasks = ::opendir(path.data());
    if (tasks == nullptr) return;
    while (const dirent* task = ::readdir(tasks)) {
      if (task->d_name[0] == '.') continue;
      const int length =
          std::snprintf(path.data(), path.size(), "/proc/%d/task/%s/children", pid, task->d_name);
      if (Fits(length, path)) AddListed(path.data());
    }
    ::closedir(tasks);
  }

  static bool Fits(int length, const std::array<char, 64>& path) {
    return length > 0 && static_cast<std::size_t>(length) < path.size();
  }

  // The numbers of a children file: decimal numbers, each followed by a blank.
  void AddListed(const char* path) noexcept {
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    std::array<char, 512> buffer{};
    pid_t number = 0;
    ssize_t count = 0;
    while ((count = ::read(file, buffer.data(), buffer.size())) > 0) {
      for (const char byte : std::string_view(buffer.data(), static_cast<std::size_t>(count))) {
        if (byte >= '0' && byte <= '9') {
          number = number * 10 + (byte - '0');
        } else if (number != 0) {
          Add(number);
          number = 0;
        }
      }
    }
    ::close(file);
  }

  std::array<pid_t, kLimit> pids_{};
  std::size_t count_ = 0;
};

// The first line of the child's standard error, at most kCommandErrorLineLimit bytes; the rest
// is read and dropped, so that a talkative command never blocks on a full pipe.
class FirstLine {
 public:
  void Take(std::string_view bytes) {
    if (complete_) return;
    const std::size_t end = bytes.find('\n');
    complete_ = end != std::string_view::npos;
    const std::string_view part = bytes.substr(0, end);
    line_.append(part.substr(0, kCommandErrorLineLimit - line_.size()));
    if (line_.size() == kCommandErrorLineLimit) complete_ = true;
  }
  const std::string& line() const { return line_; }

 private:
  std::string line_;
  bool complete_ = false;
};

extern "C" void WakeOnChildEnd(int) {}

// For the length of a wait: SIGCHLD and the interrupt signals are blocked except inside ppoll,
// which lets them in atomically, so that neither the child's end nor a signal can come between
// a check and the sleep. SIGCHLD gets a handler that does nothing, since its default action
// would not wake ppoll.
class WaitSignals {
 public:
  WaitSignals() {
    struct sigaction wake {};
    wake.sa_handler = WakeOnChildEnd;
    sigemptyset(&wake.sa_mask);
    wake.sa_flags = SA_NOCLDSTOP;
    ::sigaction(SIGCHLD, &wake, &old_child_action_);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGCHLD);
    for (const int signal_number : kInterruptSignals) sigaddset(&blocked, signal_number);
    ::sigprocmask(SIG_BLOCK, &blocked, &old_mask_);
    wait_mask_ = old_mask_;
    sigdelset(&wait_mask_, SIGCHLD);
  }
  ~WaitSignals() {
    ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
    ::sigaction(SIGCHLD, &old_child_action_, nullptr);
  }
  WaitSignals(const WaitSignals&) = delete;
  WaitSignals& operator=(const WaitSignals&) = delete;

  /// The mask to sleep with: the one from before the wait, with SIGCHLD let in.
  const sigset_t* wait_mask() const { return &wait_mask_; }

 private:
  struct sigaction old_child_action_ {};
  sigset_t old_mask_;
  sigset_t wait_mask_;
};

class PosixRunningCommand : public RunningCommand {
 public:
  PosixRunningCommand(std::string command_line, std::uint64_t file_size_limit, Site site)
      : command_line_(std::move(command_line)), file_size_limit_(file_size_limit), site_(site) {}
  ~PosixRunningCommand() override {
    EndChild();
    CloseDescriptor(error_output_);
  }
  PosixRunningCommand(const PosixRunningCommand&) = delete;
  PosixRunningCommand& operator=(const PosixRunningCommand&) = delete;

  // Starts the shell on the command line; made on an object that exists already, so that
  // nothing can fail between the start and the owner that will end the child.
  void Spawn() {
    std::vector<std::string> arguments = {"sh", "-c", command_line_};
    std::vector<std::string> environment = ChildEnvironment();
    const std::vector<char*> argv = PointerArray(arguments);
    const std::vector<char*> envp = PointerArray(environment);
    int write_end = -1;
    int error = OpenErrorPipe(error_output_, write_end);
    ChildStart start;
    start.path = kShellPath;
    start.argv = argv.data();
    start.envp = envp.data();
    start.error_output = write_end;
    if (error == 0) error = ChildFileSizeLimit(file_size_limit_, start.file_size_limit);
    if (error == 0) error = SpawnShell(start, child_);
    CloseDescriptor(write_end);
    if (error != 0) {
      throw Failure(ErrorNumber::kCommandFailed, site_,
                    std::string("cannot start ") + kShellPath + ": " + DescribeErrno(error));
    }
    reaped_ = false;
  }

  std::string Wait() override {
    assert(!reaped_ && "a command is waited for once");
    int status = 0;
    {
      const WaitSignals signals;
      while (!Reaped(status)) {
        if (const int signal_number = NotedInterruption(); signal_number != 0) {
          EndChild();
          throw Interruption(signal_number);
        }
        SleepUntilSomethingHappens(signals);
        DrainErrorOutput();
      }
    }
    // A signal to the whole process group (a terminal's Ctrl-C) may end the command before the
    // program notes it, which it has done by now: the run ends by the signal, not the status.
    ThrowIfInterrupted();
    // What the shell and its children wrote before the shell ended is in the pipe by now.
    DrainErrorOutput();
    CloseDescriptor(error_output_);
    if (const std::optional<int> signal = SignalThatEnded(status)) {
      throw Failed("killed by signal " + std::to_string(*signal));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      throw Failed("exited with status " + std::to_string(WEXITSTATUS(status)));
    }
    return said_.line();
  }

 private:
  Failure Failed(const std::string& what) const {
    return Failure(ErrorNumber::kCommandFailed, site_,
                   CommandFailureReason(command_line_, what, said_.line()));
  }

  // True once the child has ended and is reaped. A wait that fails means that the child is not
  // ours to wait for (ECHILD: someone else reaped it), so its number is no longer ours either
  // and it is never signalled.
  bool Reaped(int& status) {
    const pid_t result = ::waitpid(child_, &status, WNOHANG);
    if (result == child_) {
      reaped_ = true;
      return true;
    }
    if (result == 0 || errno == EINTR) return false;
    const int error = errno;
    reaped_ = true;
    throw Failed("cannot wait for it: " + DescribeErrno(error));
  }

  // Until the error output has something, the pipe closes, the child ends or a signal comes.
  void SleepUntilSomethingHappens(const WaitSignals& signals) {
    pollfd watched{error_output_, POLLIN, 0};
    const nfds_t count = error_output_ >= 0 ? 1 : 0;
    if (::ppoll(&watched, count, nullptr, signals.wait_mask()) < 0 && errno != EINTR) {
      const int error = errno;
      EndChild();
      throw Failed("cannot wait for it: " + DescribeErrno(error));
    }
  }

  // Reads what the pipe holds now; at its end, or when it cannot be read, stops listening.
  void DrainErrorOutput() {
    std::array<char, 4096> buffer;
    while (error_output_ >= 0) {
      const ssize_t count = ::read(error_output_, buffer.data(), buffer.size());
      if (count > 0) {
        said_.Take(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
        continue;
      }
      if (count < 0 && errno == EINTR) continue;
      if (count < 0 && errno == EAGAIN) return;
      CloseDescriptor(error_output_);
    }
  }

  // Ends the child and what it started, and reaps the child.
  void EndChild() noexcept {
    if (reaped_) return;
    ProcessTree tree(child_);
    tree.StopAndGather();
    tree.Kill();
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }

  std::string command_line_;
  std::uint64_t file_size_limit_;
  Site site_;
  pid_t child_ = 0;
  int error_output_ = -1;  // the pipe's read end, -1 once closed
  bool reaped_ = true;     // until there is a child
  FirstLine said_;
};

}  // namespace

std::unique_ptr<RunningCommand> PosixCommandRunner::Start(std::string_view command_line,
                                                          std::uint64_t file_size_limit,
                                                          Site site) {
  auto command =
      std::make_unique<PosixRunningCommand>(std::string(command_line), file_size_limit, site);
  command->Spawn();
  return command;
}

}  // namespace net_tree
