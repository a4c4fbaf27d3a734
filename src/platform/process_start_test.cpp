#include "platform/process_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <new>
#include <string>

namespace net_tree {
namespace {

// What a process finds after StartProcess, one bit per check that fails (eight bits: an exit
// status).
enum Check : int {
  kStartFailed = 1 << 0,
  kInputNotNullDevice = 1 << 1,
  kOutputNotNullDevice = 1 << 2,
  kOutputWritable = 1 << 3,
  kErrorStreamMoved = 1 << 4,
  kWriteSignalsNotIgnored = 1 << 5,
  kChildSignalNotDefault = 1 << 6,
  kReserveNotReleasedOnce = 1 << 7,
};

bool IsReadOnlyNullDevice(int fd) {
  struct stat status {};
  struct stat null_device {};
  return fcntl(fd, F_GETFL) >= 0 && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY &&
         fstat(fd, &status) == 0 && stat("/dev/null", &null_device) == 0 &&
         status.st_rdev == null_device.st_rdev && S_ISCHR(status.st_mode);
}

bool HasHandler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  return sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler == handler;
}

// The first failed allocation lets the reserve go and fails at once; a second one finds no
// handler left.
bool ReserveIsReleasedOnce() {
  const std::new_handler handler = std::get_new_handler();
  if (handler == nullptr) return false;
  try {
    handler();
    return false;
  } catch (const std::bad_alloc&) {
  }
  return std::get_new_handler() == nullptr;
}

// Runs in a child started with descriptors 0 and 1 closed, SIGCHLD ignored and descriptor 2 as
// it was.
int ChecksAfterStart(ino_t error_stream_before) {
  int failed = 0;
  if (StartProcess().has_value()) failed |= kStartFailed;
  if (!IsReadOnlyNullDevice(STDIN_FILENO)) failed |= kInputNotNullDevice;
  if (!IsReadOnlyNullDevice(STDOUT_FILENO)) failed |= kOutputNotNullDevice;
  if (write(STDOUT_FILENO, "x", 1) != -1 || errno != EBADF) failed |= kOutputWritable;
  struct stat error_stream {};
  if (fstat(STDERR_FILENO, &error_stream) != 0 || error_stream.st_ino != error_stream_before) {
    failed |= kErrorStreamMoved;
  }
  if (!HasHandler(SIGPIPE, SIG_IGN) || !HasHandler(SIGXFSZ, SIG_IGN)) {
    failed |= kWriteSignalsNotIgnored;
  }
  if (!HasHandler(SIGCHLD, SIG_DFL)) failed |= kChildSignalNotDefault;
  if (!ReserveIsReleasedOnce()) failed |= kReserveNotReleasedOnce;
  return failed;
}

TEST(StartProcess, ReadiesDescriptorsSignalsAndMemoryReserve) {
  struct stat error_stream {};
  ASSERT_EQ(fstat(STDERR_FILENO, &error_stream), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(STDIN_FILENO);
    close(STDOUT_FILENO);
    signal(SIGCHLD, SIG_IGN);
    _exit(ChecksAfterStart(error_stream.st_ino));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks, as bits of Check";
}

}  // namespace
}  // namespace net_tree
