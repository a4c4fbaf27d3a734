#include "platform/descriptor_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/interruption.h"

namespace net_tree {

namespace {

// A descriptor that whoever shares it set not to block (O_NONBLOCK, as some supervisors and
// editors hand out a pipe or a terminal) is waited for until it is ready for `events` (POLLIN,
// POLLOUT). The interrupt signals are let in only inside ppoll, so that one that comes just
// before the sleep still ends it. Gives 0, EINTR for a noted signal, or errno.
int AwaitReady(int fd, short events) {
  sigset_t interrupts;
  sigemptyset(&interrupts);
  for (const int signal_number : kInterruptSignals) sigaddset(&interrupts, signal_number);
  sigset_t old_mask;
  ::sigprocmask(SIG_BLOCK, &interrupts, &old_mask);
  int error = 0;
  while (true) {
    if (NotedInterruption() != 0) {
      error = EINTR;
      break;
    }
    pollfd watched{fd, events, 0};
    // Whatever ends the wait (bytes, room, an error, a hang-up) is for the next read or write
    // to find out.
    if (::ppoll(&watched, 1, nullptr, &old_mask) >= 0) break;
    if (errno != EINTR) {
      error = errno;
      break;
    }
  }
  ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return error;
}

bool IsWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

std::size_t ReadFromFd(int fd, char* buffer, std::size_t size, int& error) {
  while (true) {
    const ssize_t count = ::read(fd, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (IsWouldBlock(errno)) {
      error = AwaitReady(fd, POLLIN);
      if (error != 0) return 0;
      continue;
    }
    // A noted signal ends a blocked read, so that the run can stop; another is retried.
    if (errno != EINTR || NotedInterruption() != 0) {
      error = errno;
      return 0;
    }
  }
}

int WriteAllToFd(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (IsWouldBlock(errno)) {
        if (const int error = AwaitReady(fd, POLLOUT); error != 0) return error;
        continue;
      }
      if (errno != EINTR) return errno;
      // A noted signal ends a blocked write, so that the run can stop; another is retried.
      if (NotedInterruption() != 0) return EINTR;
      continue;
    }
    if (written == 0) return EIO;
    data += written;
    size -= static_cast<std::size_t>(written);
    // A write that a signal cut short after some bytes gives no EINTR.
    if (size > 0 && NotedInterruption() != 0) return EINTR;
  }
  return 0;
}

int FdSink::Write(const char* data, std::size_t size) { return WriteAllToFd(fd_, data, size); }

}  // namespace net_tree
