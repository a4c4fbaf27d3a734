#include "platform/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <new>

namespace net_tree {

namespace {

// Enough for the exception of a failed allocation, the failure it becomes and the error trap's
// texts.
constexpr std::size_t kMemoryReserveSize = std::size_t{64} * 1024;
void* memory_reserve = nullptr;

// The first allocation that fails ends the run: the reserve goes, and the failure is thrown at
// once rather than tried again, so that what follows it has the reserve's room.
void ReleaseReserveAndFail() {
  std::free(memory_reserve);
  memory_reserve = nullptr;
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

bool KeepMemoryReserve() {
  memory_reserve = std::malloc(kMemoryReserveSize);
  if (memory_reserve == nullptr) return false;
  std::set_new_handler(ReleaseReserveAndFail);
  return true;
}

// open() takes the lowest free descriptor, which is the closed one itself: those below it are
// open by now.
int OpenNullDeviceOnClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (::open("/dev/null", O_RDONLY) < 0) return errno;
  }
  return 0;
}

void SetDisposition(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

std::optional<StartFailure> StartProcess() noexcept {
  if (const int error = OpenNullDeviceOnClosedStandardDescriptors(); error != 0) {
    return StartFailure{ErrorNumberForErrno(error), Site::kOpenNullDevice,
                        "/dev/null: cannot be opened for a closed standard stream"};
  }
  SetDisposition(SIGPIPE, SIG_IGN);
  SetDisposition(SIGXFSZ, SIG_IGN);
  SetDisposition(SIGCHLD, SIG_DFL);
  if (!KeepMemoryReserve()) {
    return StartFailure{ErrorNumber::kOutOfMemory, Site::kReserveMemory, "out of memory at start"};
  }
  return std::nullopt;
}

}  // namespace net_tree
