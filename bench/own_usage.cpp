// own_usage COMMAND [ARGUMENTS...]: runs the command and prints the peak resident memory (KiB)
// and the minor page faults of that process alone, its children not counted, as
// "peak_rss_kib=N minor_faults=N"; its exit status is the command's.
//
// The rusage that wait4 and /usr/bin/time report for a process takes in the children it waited
// for (the largest peak of them all), so a run that spawns the sort would be charged with the
// sort's memory. Instead the command is traced just far enough to stop it as it exits, while its
// memory is still there, and its own figures are read from /proc.
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "VmHWM:     1234 kB" of /proc/PID/status: the highest resident set size of the process.
long PeakResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Field 10 of /proc/PID/stat (minflt): the process's own minor faults; its waited-for children
// are counted apart, in field 11.
long OwnMinorFaults(pid_t pid) {
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(stat_file)), {});
  // The command name in brackets may hold blanks; the fields after it are plain.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int number = 3; number <= 10 && fields >> field; ++number) {
    if (number == 10) return std::strtol(field.c_str(), nullptr, 10);
  }
  return -1;
}

// ptrace takes its number arguments in the place of a pointer.
void* AsData(long value) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(value)); }

[[noreturn]] void RunTraced(char** command) {
  ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
  execvp(command[0], command);
  std::perror(command[0]);
  std::_Exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: own_usage COMMAND [ARGUMENTS...]\n");
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) RunTraced(argv + 1);
  int status = 0;
  long peak = -1;
  long faults = -1;
  // The first stop is the exec (unless it failed); from there on only the exit stops the command.
  if (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
    ptrace(PTRACE_SETOPTIONS, child, nullptr, AsData(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
  }
  while (!WIFEXITED(status) && !WIFSIGNALED(status) && waitpid(child, &status, 0) == child) {
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    int signal_to_pass = 0;
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      peak = PeakResidentKib(child);
      faults = OwnMinorFaults(child);
    } else if (WIFSTOPPED(status)) {
      signal_to_pass = WSTOPSIG(status);
    }
    ptrace(PTRACE_CONT, child, nullptr, AsData(signal_to_pass));
  }
  if (peak < 0 || faults < 0) {
    std::fprintf(stderr, "own_usage: could not stop %s as it exited (is ptrace allowed?)\n",
                 argv[1]);
    return 2;
  }
  std::fprintf(stderr, "peak_rss_kib=%ld minor_faults=%ld\n", peak, faults);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
