// floor_replay: what every run must do around its sort, and nothing more. In the current
// directory it reads the route keys that a run of the case wrote ("keys"), writes them to
// "net_tree.tm1" as a fresh file, runs "/bin/sh -c 'sort < net_tree.tm1 > net_tree.tm2'" the
// way net_tree starts its sort, reads "net_tree.tm2" back and removes both files. whole_run.sh
// times it beside net_tree: no implementation of the run can take less than this.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* kKeys = "keys";
constexpr const char* kRouteKeyFile = "net_tree.tm1";
constexpr const char* kSortedRouteFile = "net_tree.tm2";
constexpr const char* kSortCommand = "sort < net_tree.tm1 > net_tree.tm2";

// Thrown with the step that failed and the errno value; main reports it.
struct StepFailed {
  std::string step;
  int error;
};

[[noreturn]] void Fail(std::string step) { throw StepFailed{std::move(step), errno}; }

// The whole file, or at most `limit` bytes of it, in one read where it fits.
std::string ReadAtMost(const char* name, std::size_t limit) {
  const int fd = ::open(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) Fail(std::string("open ") + name);
  struct stat status {};
  if (::fstat(fd, &status) != 0) Fail(std::string("stat ") + name);
  std::string bytes(std::min(limit, static_cast<std::size_t>(status.st_size) + 1), '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) Fail(std::string("read ") + name);
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  ::close(fd);
  bytes.resize(filled);
  return bytes;
}

// As net_tree makes its temporary files: whatever has the name is removed, never followed.
void WriteFresh(const char* name, std::string_view bytes) {
  if (::unlink(name) != 0 && errno != ENOENT) Fail(std::string("remove ") + name);
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) Fail(std::string("create ") + name);
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) Fail(std::string("write ") + name);
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  if (::close(fd) != 0) Fail(std::string("close ") + name);
}

// Ours, with LC_ALL=C in place of any LC_ALL of our own, as net_tree gives its sort.
std::vector<std::string> SortEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!std::string_view(*entry).starts_with("LC_ALL=")) environment.emplace_back(*entry);
  }
  environment.emplace_back("LC_ALL=C");
  return environment;
}

// The shell in a process group of its own, with an empty signal mask and its standard error
// on a pipe that is drained until every writer has closed it, then reaped. The program's own
// signals are at their default actions already, so none needs restoring in the child.
void RunSort() {
  std::vector<std::string> environment = SortEnvironment();
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  // execve takes its arguments as char* but leaves them as they are.
  std::array<char*, 4> argv = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                               const_cast<char*>(kSortCommand), nullptr};

  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) Fail("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t empty;
  sigemptyset(&empty);
  posix_spawnattr_setsigmask(&attributes, &empty);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  const int error =
      ::posix_spawn(&child, "/bin/sh", &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (error != 0) {
    errno = error;
    Fail("start /bin/sh");
  }
  std::array<char, 4096> said{};
  while (true) {
    const ssize_t count = ::read(ends[0], said.data(), said.size());
    if (count == 0 || (count < 0 && errno != EINTR)) break;
  }
  ::close(ends[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) Fail("wait for /bin/sh");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    errno = 0;
    Fail(std::string(kSortCommand) + " failed");
  }
}

}  // namespace

int main() {
  try {
    const std::string keys = ReadAtMost(kKeys, std::string::npos - 1);
    WriteFresh(kRouteKeyFile, keys);
    if (::unlink(kSortedRouteFile) != 0 && errno != ENOENT) Fail("remove net_tree.tm2");
    RunSort();
    // One byte more than the keys take tells a longer result.
    if (ReadAtMost(kSortedRouteFile, keys.size() + 1).size() != keys.size()) {
      errno = 0;
      Fail("net_tree.tm2 is not as long as the keys");
    }
    if (::unlink(kRouteKeyFile) != 0) Fail("remove net_tree.tm1");
    if (::unlink(kSortedRouteFile) != 0) Fail("remove net_tree.tm2");
  } catch (const StepFailed& failed) {
    std::fprintf(stderr, "floor_replay: %s%s%s\n", failed.step.c_str(),
                 failed.error != 0 ? ": " : "",
                 failed.error != 0 ? std::strerror(failed.error) : "");
    return 1;
  }
  return 0;
}
