// Reading and writing file descriptors: through short writes, interruptions and descriptors that
// do not block, with a noted interrupt signal stopping every wait.
#pragma once

#include <cstddef>

#include "platform/byte_sink.h"

namespace net_tree {

/// Reads up to `size` bytes from `fd`; returns their count, 0 at the end. Sets `error` (errno)
/// and returns 0 when the read fails. A descriptor that does not block (EAGAIN) is waited for
/// until it has bytes or its end. A read, or a wait, that a noted interrupt signal cuts short
/// fails with EINTR; another signal's interruption is retried.
std::size_t ReadFromFd(int fd, char* buffer, std::size_t size, int& error);

/// Writes all bytes to `fd`, through short writes and interruptions; returns 0 or errno. A
/// descriptor that does not block (EAGAIN) is waited for until it takes bytes again. A write,
/// or a wait, that a noted interrupt signal cuts short stops with EINTR.
int WriteAllToFd(int fd, const char* data, std::size_t size);

/// Writes to a file descriptor as WriteAllToFd does.
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  int Write(const char* data, std::size_t size) override;

 private:
  int fd_;
};

}  // namespace net_tree
