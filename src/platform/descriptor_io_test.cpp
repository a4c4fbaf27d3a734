#include "platform/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "platform/interruption.h"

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

extern "C" void IgnoreSignal(int) {}

// A write of a megabyte into a pipe that nobody reads yet, and a thread that sends the writer
// a signal every few milliseconds. After a number of signals it starts reading, so that a write
// that goes on through them ends all the same.
class BlockedWrite {
 public:
  explicit BlockedWrite(int signal_number) : signal_number_(signal_number) {
    EXPECT_EQ(pipe(ends_), 0);
  }
  ~BlockedWrite() {
    close(ends_[0]);
    close(ends_[1]);
  }
  BlockedWrite(const BlockedWrite&) = delete;
  BlockedWrite& operator=(const BlockedWrite&) = delete;

  int Run() {
    const std::string text(1 << 20, 'x');
    const pthread_t writer = pthread_self();
    std::atomic<bool> done = false;
    std::thread signaller([&] {
      for (int signals = 0; signals < 20 && !done; ++signals) {
        pthread_kill(writer, signal_number_);
        usleep(5'000);
      }
      // Drain, so that a write that does not stop can finish.
      fcntl(ends_[0], F_SETFL, O_NONBLOCK);
      char buffer[65536];
      while (!done) {
        if (read(ends_[0], buffer, sizeof buffer) <= 0) usleep(1'000);
      }
    });
    const int result = WriteAllToFd(ends_[1], text.data(), text.size());
    done = true;
    signaller.join();
    return result;
  }

 private:
  int signal_number_;
  int ends_[2] = {-1, -1};
};

// The handler of a signal, put back as it was at the end of a test.
class SavedAction {
 public:
  explicit SavedAction(int signal_number) : signal_number_(signal_number) {
    sigaction(signal_number_, nullptr, &saved_);
  }
  ~SavedAction() {
    sigaction(signal_number_, &saved_, nullptr);
    ForgetInterruption();
  }
  SavedAction(const SavedAction&) = delete;
  SavedAction& operator=(const SavedAction&) = delete;

 private:
  int signal_number_;
  struct sigaction saved_ {};
};

TEST(WriteAllToFdTest, ANotedSignalStopsABlockedWrite) {
  const SavedAction saved(SIGINT);
  NoteInterruptSignals();
  BlockedWrite write(SIGINT);
  EXPECT_EQ(write.Run(), EINTR);
  EXPECT_EQ(NotedInterruption(), SIGINT);
}

TEST(WriteAllToFdTest, AnotherSignalDoesNotStopTheWrite) {
  const SavedAction saved(SIGUSR1);
  struct sigaction action {};
  action.sa_handler = IgnoreSignal;  // no SA_RESTART: the write returns EINTR or short
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, nullptr);
  BlockedWrite write(SIGUSR1);
  EXPECT_EQ(write.Run(), 0);
}

}  // namespace
}  // namespace net_tree
