#include "platform/descriptor_io.h"

#include <unistd.h>

#include <cerrno>

namespace net_tree {

int WriteAllToFd(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

int FdSink::Write(const char* data, std::size_t size) { return WriteAllToFd(fd_, data, size); }

}  // namespace net_tree
