#include "platform/posix_file_system.h"

#include <fcntl.h>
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

}  // namespace

int PosixFileSystem::OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  if (S_ISDIR(status.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  reader = std::make_unique<FdReader>(fd);
  return 0;
}

int PosixFileSystem::CreateForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
