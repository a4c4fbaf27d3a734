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
#include "platform/saved_signals.h"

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

// A pipe that does not block and a reader that takes a little at a time with pauses, as a
// supervisor may hand out: every byte arrives, and the write succeeds.
TEST(WriteAllToFd, WaitsForANonBlockingPipeReadSlowly) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  std::string text(1 << 20, 'x');
  for (std::size_t i = 0; i < text.size(); i += 4099) text[i] = static_cast<char>('a' + i % 26);
  std::string received;
  std::thread reader([&] {
    char buffer[16384];
    ssize_t count = 0;
    while ((count = read(ends[0], buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<std::size_t>(count));
      usleep(200);
    }
  });
  EXPECT_EQ(WriteAllToFd(ends[1], text.data(), text.size()), 0);
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_TRUE(received == text) << received.size() << " of " << text.size() << " bytes";
}

// How a blocked write meets the signal: with some of its bytes written (a megabyte into an
// empty pipe: the write comes back short), with none (a few bytes into a full pipe: EINTR), or
// while it waits for room in a full pipe that does not block.
enum class Blocking { kPartWritten, kNothingWritten, kWaitingForRoom };

const char* BlockingName(Blocking blocking) {
  switch (blocking) {
    case Blocking::kPartWritten:
      return "part written";
    case Blocking::kNothingWritten:
      return "nothing written";
    case Blocking::kWaitingForRoom:
      return "waiting for room";
  }
  return "";
}

// True once the thread is asleep in a write to a pipe, or in the wait for room in one.
bool IsBlockedInPipeWrite(pid_t thread) {
  std::ifstream wchan("/proc/self/task/" + std::to_string(thread) + "/wchan");
  std::string place;
  return wchan >> place &&
         (place.find("pipe_write") != std::string::npos || place.find("poll") != std::string::npos);
}

// A write into a pipe that nobody reads yet, and a thread that sends the writer one signal once
// it is blocked. If the write has not ended a while later, the thread reads the pipe empty, so
// that a write that goes on through the signal ends all the same.
class BlockedWrite {
 public:
  BlockedWrite(int signal_number, Blocking blocking)
      : signal_number_(signal_number), blocking_(blocking) {
    EXPECT_EQ(pipe(ends_), 0);
    if (blocking_ != Blocking::kPartWritten) FillPipe();
    if (blocking_ == Blocking::kWaitingForRoom) fcntl(ends_[1], F_SETFL, O_NONBLOCK);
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

constexpr Blocking kBlockings[] = {Blocking::kPartWritten, Blocking::kNothingWritten,
                                   Blocking::kWaitingForRoom};

TEST(WriteAllToFd, ANotedSignalStopsABlockedWrite) {
  for (const Blocking blocking : kBlockings) {
    SCOPED_TRACE(BlockingName(blocking));
    const SavedSignals saved;
    NoteInterruptSignals();
    BlockedWrite write(SIGINT, blocking);
    EXPECT_EQ(write.Run(), EINTR);
    EXPECT_EQ(NotedInterruption(), SIGINT);
  }
}

TEST(WriteAllToFd, AnotherSignalDoesNotStopTheWrite) {
  for (const Blocking blocking : kBlockings) {
    SCOPED_TRACE(BlockingName(blocking));
    const SavedSignals saved;
    struct sigaction action {};
    action.sa_handler = IgnoreSignal;  // no SA_RESTART: the write returns EINTR or short
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
    BlockedWrite write(SIGWINCH, blocking);
    EXPECT_EQ(write.Run(), 0);
    SavedSignals::Set(SIGWINCH, SIG_DFL);
  }
}

}  // namespace
}  // namespace net_tree
