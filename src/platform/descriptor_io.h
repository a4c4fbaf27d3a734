// Writing to file descriptors: every byte, through short writes, interruptions and descriptors
// that do not block.
#pragma once

#include <cstddef>

#include "platform/byte_sink.h"

namespace net_tree {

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
