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
#include <string_view>
#include <thread>

#include "platform/interruption.h"
#include "platform/testing/saved_signals.h"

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

// True once the thread is asleep in `pipe_call` ("pipe_read", "pipe_write") or in a wait for a
// pipe that does not block.
bool IsAsleepIn(pid_t thread, std::string_view pipe_call) {
  std::ifstream wchan("/proc/self/task/" + std::to_string(thread) + "/wchan");
  std::string place;
  return wchan >> place &&
         (place.find(pipe_call) != std::string::npos || place.find("poll") != std::string::npos);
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
      for (int tick = 0; tick < 2000 && !IsAsleepIn(writer_thread, "pipe_write"); ++tick) {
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

TEST(ReadFromFd, ReadsAPipeToItsEndAndReportsErrno) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "abc", 3), 3);
  close(ends[1]);
  char buffer[8] = {};
  int error = 0;
  EXPECT_EQ(ReadFromFd(ends[0], buffer, sizeof buffer, error), 3u);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(ReadFromFd(ends[0], buffer, sizeof buffer, error), 0u);
  EXPECT_EQ(error, 0);
  close(ends[0]);
  EXPECT_EQ(ReadFromFd(ends[0], buffer, sizeof buffer, error), 0u);
  EXPECT_EQ(error, EBADF);
}

// A pipe that does not block and a writer that sends its bytes after a pause and then some
// more, as a supervisor's pipe may: every byte arrives, then the end, and no EAGAIN.
TEST(ReadFromFd, WaitsForANonBlockingPipeWrittenLate) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
  std::thread writer([&] {
    for (const char* piece : {"first\r\n", "second\r\n"}) {
      usleep(20'000);
      EXPECT_GT(write(ends[1], piece, std::string_view(piece).size()), 0);
    }
    close(ends[1]);
  });
  std::string received;
  char buffer[64];
  int error = 0;
  while (const std::size_t count = ReadFromFd(ends[0], buffer, sizeof buffer, error)) {
    received.append(buffer, count);
  }
  writer.join();
  close(ends[0]);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(received, "first\r\nsecond\r\n");
}

// How a read meets the signal: asleep in the read of an empty pipe, or in the wait for bytes
// of an empty pipe that does not block.
enum class Reading { kBlocking, kNotBlocking };

// A read from a pipe that nobody writes yet, and a thread that sends the reader one signal
// once it is asleep. If the read has not ended a while later, the thread writes a few bytes,
// so that a read that goes on through the signal ends all the same.
struct BlockedRead {
  std::size_t count = 0;
  int error = 0;

  BlockedRead(int signal_number, Reading reading) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    if (reading == Reading::kNotBlocking) fcntl(ends[0], F_SETFL, O_NONBLOCK);
    const pthread_t reader = pthread_self();
    const pid_t reader_thread = gettid();
    std::atomic<bool> done = false;
    std::thread signaller([&] {
      for (int tick = 0; tick < 2000 && !IsAsleepIn(reader_thread, "pipe_read"); ++tick) {
        usleep(1'000);
      }
      pthread_kill(reader, signal_number);
      for (int tick = 0; tick < 500 && !done; ++tick) usleep(1'000);
      if (!done) {
        EXPECT_EQ(write(ends[1], "late", 4), 4);
      }
    });
    char buffer[16];
    count = ReadFromFd(ends[0], buffer, sizeof buffer, error);
    done = true;
    signaller.join();
    close(ends[0]);
    close(ends[1]);
  }
};

TEST(ReadFromFd, ANotedSignalStopsARead) {
  for (const Reading reading : {Reading::kBlocking, Reading::kNotBlocking}) {
    SCOPED_TRACE(reading == Reading::kBlocking ? "blocking" : "not blocking");
    const SavedSignals saved;
    NoteInterruptSignals();
    const BlockedRead read(SIGTERM, reading);
    EXPECT_EQ(read.count, 0u);
    EXPECT_EQ(read.error, EINTR);
    EXPECT_EQ(NotedInterruption(), SIGTERM);
  }
}

TEST(ReadFromFd, AnotherSignalDoesNotStopTheRead) {
  for (const Reading reading : {Reading::kBlocking, Reading::kNotBlocking}) {
    SCOPED_TRACE(reading == Reading::kBlocking ? "blocking" : "not blocking");
    const SavedSignals saved;
    SavedSignals::Set(SIGWINCH, IgnoreSignal);  // no SA_RESTART: the read returns EINTR
    const BlockedRead read(SIGWINCH, reading);
    EXPECT_EQ(read.count, 4u);
    EXPECT_EQ(read.error, 0);
    SavedSignals::Set(SIGWINCH, SIG_DFL);
  }
}

}  // namespace
}  // namespace net_tree
