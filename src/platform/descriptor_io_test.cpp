#include "platform/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fstream>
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

// How a blocked write meets the signal: with some of its bytes written (a megabyte into an
// empty pipe: the write comes back short), or with none (a few bytes into a full pipe: EINTR).
enum class Blocking { kPartWritten, kNothingWritten };

// True once the thread is asleep in a write to a pipe.
bool IsBlockedInPipeWrite(pid_t thread) {
  std::ifstream wchan("/proc/self/task/" + std::to_string(thread) + "/wchan");
  std::string place;
  return wchan >> place && place.find("pipe_write") != std::string::npos;
}

// A write into a pipe that nobody reads yet, and a thread that sends the writer one signal once
// it is blocked. If the write has not ended a while later, the thread reads the pipe empty, so
// that a write that goes on through the signal ends all the same.
class BlockedWrite {
 public:
  BlockedWrite(int signal_number, Blocking blocking)
      : signal_number_(signal_number), blocking_(blocking) {
    EXPECT_EQ(pipe(ends_), 0);
    if (blocking_ == Blocking::kNothingWritten) FillPipe();
  }
  ~BlockedWrite() {
    close(ends_[0]);
    close(ends_[1]);
  }
  BlockedWrite(const BlockedWrite&) = delete;
  BlockedWrite& operator=(const BlockedWrite&) = delete;

  int Run() {
    const std::string text(blocking_ == Blocking::kPartWritten ? 1 << 20 : 10, 'x');
    const pthread_t writer = pthread_self();
    const pid_t writer_thread = gettid();
    std::atomic<bool> done = false;
    std::thread signaller([&] {
      for (int tick = 0; tick < 2000 && !IsBlockedInPipeWrite(writer_thread); ++tick) {
        usleep(1'000);
      }
      pthread_kill(writer, signal_number_);
      for (int tick = 0; tick < 500 && !done; ++tick) usleep(1'000);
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
  void FillPipe() {
    fcntl(ends_[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'f');
    while (write(ends_[1], block.data(), block.size()) > 0) {
    }
    while (write(ends_[1], block.data(), 1) > 0) {
    }
    fcntl(ends_[1], F_SETFL, 0);
  }

  int signal_number_;
  Blocking blocking_;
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
  for (const Blocking blocking : {Blocking::kPartWritten, Blocking::kNothingWritten}) {
    SCOPED_TRACE(blocking == Blocking::kPartWritten ? "part written" : "nothing written");
    const SavedAction saved(SIGINT);
    NoteInterruptSignals();
    BlockedWrite write(SIGINT, blocking);
    EXPECT_EQ(write.Run(), EINTR);
    EXPECT_EQ(NotedInterruption(), SIGINT);
  }
}

TEST(WriteAllToFdTest, AnotherSignalDoesNotStopTheWrite) {
  for (const Blocking blocking : {Blocking::kPartWritten, Blocking::kNothingWritten}) {
    SCOPED_TRACE(blocking == Blocking::kPartWritten ? "part written" : "nothing written");
    const SavedAction saved(SIGUSR1);
    struct sigaction action {};
    action.sa_handler = IgnoreSignal;  // no SA_RESTART: the write returns EINTR or short
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
    BlockedWrite write(SIGUSR1, blocking);
    EXPECT_EQ(write.Run(), 0);
  }
}

}  // namespace
}  // namespace net_tree
