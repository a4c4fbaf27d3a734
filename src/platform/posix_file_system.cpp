#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <string>

#include "platform/descriptor_io.h"

namespace net_tree {

namespace {

class FdReader : public ByteReader {
 public:
  explicit FdReader(int fd) : fd_(fd) {}
  ~FdReader() override { ::close(fd_); }
  FdReader(const FdReader&) = delete;
  FdReader& operator=(const FdReader&) = delete;

  std::size_t Read(char* buffer, std::size_t size, int& error) override {
    while (true) {
      const ssize_t count = ::read(fd_, buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) {
        error = errno;
        return 0;
      }
    }
  }

  int Stamp(FileStamp& stamp) override {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return errno;
    stamp = {status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
    return 0;
  }

 private:
  int fd_;
};

class FdWriter : public ByteWriter {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  ~FdWriter() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FdWriter(const FdWriter&) = delete;
  FdWriter& operator=(const FdWriter&) = delete;

  int Write(const char* data, std::size_t size) override {
    assert(fd_ >= 0 && "write after close");
    return WriteAllToFd(fd_, data, size);
  }

  int Close() override {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Closes `fd`, which an open that did not succeed leaves behind, and gives `error`.
int CloseAndGive(int fd, int error) {
  ::close(fd);
  return error;
}

// O_NONBLOCK only keeps the open from waiting (for the writer or reader of a FIFO); reads and
// writes wait as usual.
int ClearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  return 0;
}

// A run holds the lock until it ends, so that no second run in the directory shares its
// temporary files. The lock is tried, never waited for.
int LockExclusively(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return kLockedElsewhere;
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

int PosixFileSystem::OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Opening a socket, or a device whose unit is missing, gives ENXIO.
  if (fd < 0) return errno == ENXIO ? kNotARegularFile : errno;
  struct stat status {};
  if (::fstat(fd, &status) != 0) return CloseAndGive(fd, errno);
  if (S_ISDIR(status.st_mode)) return CloseAndGive(fd, EISDIR);
  if (!S_ISREG(status.st_mode)) return CloseAndGive(fd, kNotARegularFile);
  if (const int error = ClearNonBlocking(fd); error != 0) return CloseAndGive(fd, error);
  reader = std::make_unique<FdReader>(fd);
  return 0;
}

// Opened without O_TRUNC, so that a file whose lock another run holds is left as it is. A FIFO
// without a reader fails at once (ENXIO); a device is written as it is, without emptying.
int PosixFileSystem::CreateForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  if (const int error = LockExclusively(fd); error != 0) return CloseAndGive(fd, error);
  struct stat status {};
  if (::fstat(fd, &status) != 0) return CloseAndGive(fd, errno);
  if (S_ISREG(status.st_mode) && ::ftruncate(fd, 0) != 0) return CloseAndGive(fd, errno);
  if (const int error = ClearNonBlocking(fd); error != 0) return CloseAndGive(fd, error);
  writer = std::make_unique<FdWriter>(fd);
  return 0;
}

// Whatever was planted under the name (a link, a FIFO, someone else's file) is unlinked, not
// followed, and O_EXCL makes sure that the file opened is the one just created.
int PosixFileSystem::CreateFresh(std::string_view name, std::unique_ptr<ByteWriter>& writer) {
  const std::string path(name);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  writer = std::make_unique<FdWriter>(fd);
  return 0;
}

int PosixFileSystem::Delete(std::string_view name) {
  const std::string path(name);
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::EnterDirectory(std::string_view path) {
  const std::string directory(path);
  return ::chdir(directory.c_str()) == 0 ? 0 : errno;
}

}  // namespace net_tree
