// Where console bytes go: a file descriptor for the program, a string in tests.
#pragma once

#include <cstddef>

namespace net_tree {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// Writes all bytes; returns 0 or an errno value.
  virtual int Write(const char* data, std::size_t size) = 0;
};

}  // namespace net_tree
