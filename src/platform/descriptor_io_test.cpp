#include "platform/descriptor_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace net_tree {
namespace {

TEST(FdSink, WritesAllBytesAndReportsErrno) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  FdSink sink(fds[1]);
  EXPECT_EQ(sink.Write("abc", 3), 0);
  close(fds[1]);
  char buffer[8] = {};
  EXPECT_EQ(read(fds[0], buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  close(fds[0]);
  FdSink closed(fds[1]);
  EXPECT_EQ(closed.Write("abc", 3), EBADF);
}

}  // namespace
}  // namespace net_tree
