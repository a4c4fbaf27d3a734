#include "platform/descriptor_io.h"

#include <unistd.h>

#include <cerrno>

#include "platform/interruption.h"

namespace net_tree {

int WriteAllToFd(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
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
