#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/descriptor_io.h"

namespace net_tree {

namespace {

// The name of a run's own directory as mkdtemp makes it: the prefix and six letters or digits.
constexpr std::string_view kOwnDirectoryPrefix = ".net_tree.";
constexpr std::size_t kOwnDirectorySuffixLength = 6;

FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
          S_ISREG(status.st_mode)};
}

FileIdentity IdentityOfDescriptor(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return {};
  return IdentityOf(status);
}

class FdReader : public ByteReader {
 public:
  FdReader(int fd, FileIdentity identity) : fd_(fd), identity_(identity) {}
  ~FdReader() override { ::close(fd_); }
  FdReader(const FdReader&) = delete;
  FdReader& operator=(const FdReader&) = delete;

  std::size_t Read(char* buffer, std::size_t size, int& error) override {
    return ReadFromFd(fd_, buffer, size, error);
  }

  FileIdentity Identity() const override { return identity_; }
  // A pipe or a terminal changes as it is written to, which tells nothing of what was read:
  // only a regular file has a stamp.
  int Stamp(FileStamp& stamp) override {
    if (!identity_.regular) {
      stamp = {};
      return 0;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return errno;
    stamp = {status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_ctim.tv_sec,
             status.st_ctim.tv_nsec};
    return 0;
  }

 private:
  int fd_;
  FileIdentity identity_;
};

class FdWriter : public ByteWriter {
 public:
  FdWriter(int fd, FileIdentity identity) : fd_(fd), identity_(identity) {}
  ~FdWriter() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FdWriter(const FdWriter&) = delete;
  FdWriter& operator=(const FdWriter&) = delete;

  int Write(const char* data, std::size_t size) override {
    assert(fd_ >= 0 && "write after close");
    return WriteAllToFd(fd_, data, size);
  }

  int Empty() override {
    assert(fd_ >= 0 && "empty after close");
    if (!identity_.regular) return 0;
    return ::ftruncate(fd_, 0) == 0 ? 0 : errno;
  }

  int Close() override {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

  FileIdentity Identity() const override { return identity_; }

 protected:
  int fd() const { return fd_; }
  // Writes to `fd` from now on, in place of the file open so far.
  void SwitchTo(int fd) {
    ::close(fd_);
    fd_ = fd;
    identity_ = IdentityOfDescriptor(fd);
  }

 private:
  int fd_;
  FileIdentity identity_;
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

// Opens a regular file for reading, with `extra_flags` such as O_NOFOLLOW.
int OpenRegularForReading(std::string_view name, int extra_flags,
                          std::unique_ptr<ByteReader>& reader) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extra_flags);
  // Opening a socket, or a device whose unit is missing, gives ENXIO.
  if (fd < 0) return errno == ENXIO ? kNotARegularFile : errno;
  struct stat status {};
  if (::fstat(fd, &status) != 0) return CloseAndGive(fd, errno);
  if (S_ISDIR(status.st_mode)) return CloseAndGive(fd, EISDIR);
  if (!S_ISREG(status.st_mode)) return CloseAndGive(fd, kNotARegularFile);
  if (const int error = ClearNonBlocking(fd); error != 0) return CloseAndGive(fd, error);
  reader = std::make_unique<FdReader>(fd, IdentityOf(status));
  return 0;
}

bool IsOwnDirectoryName(std::string_view name) {
  if (!name.starts_with(kOwnDirectoryPrefix)) return false;
  const std::string_view suffix = name.substr(kOwnDirectoryPrefix.size());
  if (suffix.size() != kOwnDirectorySuffixLength) return false;
  for (const char c : suffix) {
    const bool letter_or_digit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter_or_digit) return false;
  }
  return true;
}

// The names in the directory open as `fd`, but "." and ".."; `fd` is closed. Empty when it
// cannot be read.
std::vector<std::string> NamesIn(int fd) {
  std::vector<std::string> names;
  DIR* const listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

// Removes `name` of `parent` with the files in it, when it is a directory of this user that
// no link stands for: what a run killed before its end left.
void RemoveStaleDirectory(int parent, const std::string& name) {
  struct stat status {};
  if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) return;
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || opened.st_dev != status.st_dev ||
      opened.st_ino != status.st_ino) {
    ::close(fd);
    return;
  }
  const int listing = ::dup(fd);
  if (listing >= 0) {
    for (const std::string& file : NamesIn(listing)) ::unlinkat(fd, file.c_str(), 0);
  }
  ::close(fd);
  ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

// A run holds the lock until it ends, so that no second run in the directory works beside it.
// The lock is tried, never waited for.
int LockExclusively(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return kLockedElsewhere;
    // An NFS client takes a directory's flock as a byte-range lock, which needs a file open
    // for writing: that file system has no lock for a directory.
    if (errno == EBADF) return ENOLCK;
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

namespace {

bool HoldsNothing(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && status.st_size == 0;
}

}  // namespace

// The file a run publishes. A file cut to length 0 and written again is flushed to the disk
// when it is closed (file systems guard so against programs that rewrite a file in place),
// which costs more than all the rest of the run's writing; so a regular file is replaced by a
// new one where that keeps its names, owner and mode (not its extended attributes), and
// emptied where it is otherwise.
class PublishedFileWriter final : public FdWriter {
 public:
  PublishedFileWriter(int fd, FileIdentity identity, PosixFileSystem& file_system, std::string name)
      : FdWriter(fd, identity), file_system_(file_system), name_(std::move(name)) {}

  // A file that is empty already, as one that the open created, is left as it is: cutting it
  // to length 0 would still have it flushed at its close.
  int Empty() override {
    if (!Identity().regular || HoldsNothing(fd())) return 0;
    const int replacement = file_system_.ReplaceWithEmptyFile(name_, fd());
    if (replacement < 0) return FdWriter::Empty();
    SwitchTo(replacement);
    return 0;
  }

 private:
  PosixFileSystem& file_system_;
  std::string name_;
};

PosixFileSystem::~PosixFileSystem() {
  if (run_directory_ >= 0) ::close(run_directory_);
}

int PosixFileSystem::OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) {
  return OpenRegularForReading(name, 0, reader);
}

int PosixFileSystem::OpenStandardInput(std::unique_ptr<ByteReader>& reader) {
  const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return errno;
  reader = std::make_unique<FdReader>(fd, IdentityOfDescriptor(fd));
  return 0;
}

// Opened without O_TRUNC, so that a file that is refused is left as it is. A FIFO without a
// reader fails at once (ENXIO); a device is written as it is.
int PosixFileSystem::OpenForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  struct stat status {};
  if (::fstat(fd, &status) != 0) return CloseAndGive(fd, errno);
  if (const int error = ClearNonBlocking(fd); error != 0) return CloseAndGive(fd, error);
  writer = std::make_unique<PublishedFileWriter>(fd, IdentityOf(status), *this, path);
  return 0;
}

// Only a regular file of one name, that name itself, is replaced: the target of a symbolic link
// lies in a directory that may not be the run's to write in, and a file of several names would
// be split from the others. The new file is made in the run's own directory, so that a run
// killed before it takes the name leaves it where the next run removes it, and is moved over
// the name in one step: the name holds the whole old file until then, the new one afterwards.
// It takes the old file's owner and mode, or the old file is emptied where it is.
int PosixFileSystem::ReplaceWithEmptyFile(const std::string& name, int old_fd) {
  struct stat opened {};
  struct stat named {};
  if (::fstat(old_fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
    return -1;
  }
  if (OpenRunDirectory() != 0 ||
      ::fstatat(run_directory_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
    return -1;
  }
  if (EnterOwnDirectory() != 0) return -1;
  // Not the published name, which ReleaseOwnDirectory would move over the file if it stayed.
  const std::string new_name = name + ".new";
  const int fd =
      ::open(new_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::fchown(fd, opened.st_uid, opened.st_gid) != 0 ||
      ::fchmod(fd, opened.st_mode & 07777) != 0 ||
      ::renameat(AT_FDCWD, new_name.c_str(), run_directory_, name.c_str()) != 0) {
    ::close(fd);
    ::unlink(new_name.c_str());
    return -1;
  }
  return fd;
}

FileIdentity PosixFileSystem::StandardOutputIdentity() {
  return IdentityOfDescriptor(STDOUT_FILENO);
}

// A directory that may be entered but not read can still hold the run's own directory and be
// reached through an O_PATH descriptor; only its lock and its listing are out of reach.
int PosixFileSystem::OpenRunDirectory() {
  if (run_directory_ >= 0) return 0;
  run_directory_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  run_directory_readable_ = run_directory_ >= 0;
  if (run_directory_ < 0 && errno == EACCES) {
    run_directory_ = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  return run_directory_ >= 0 ? 0 : errno;
}

int PosixFileSystem::LockRunDirectory() {
  if (const int error = OpenRunDirectory(); error != 0) return error;
  if (!run_directory_readable_) return EACCES;
  return LockExclusively(run_directory_);
}

void PosixFileSystem::RemoveStaleOwnDirectories() {
  if (OpenRunDirectory() != 0 || !run_directory_readable_) return;
  const int listing = ::openat(run_directory_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  for (const std::string& name : NamesIn(listing)) {
    if (IsOwnDirectoryName(name) && name != own_directory_) {
      RemoveStaleDirectory(run_directory_, name);
    }
  }
}

// Made in the run directory and entered through the descriptor that was checked, so that a
// name swapped in between is never used; only this user can name a file in it.
int PosixFileSystem::EnterOwnDirectory() {
  if (!own_directory_.empty()) return 0;
  if (const int error = OpenRunDirectory(); error != 0) return error;
  std::string name = std::string(kOwnDirectoryPrefix) + "XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) return errno;
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat status {};
  if (::fstat(fd, &status) != 0) return CloseAndGive(fd, errno);
  if (status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) return CloseAndGive(fd, EPERM);
  if (::fchdir(fd) != 0) return CloseAndGive(fd, errno);
  ::close(fd);
  own_directory_ = name;
  own_identity_ = IdentityOf(status);
  return 0;
}

// O_EXCL makes sure that the file opened is the one just created.
int PosixFileSystem::CreateFresh(std::string_view name, std::unique_ptr<ByteWriter>& writer) {
  if (const int error = EnterOwnDirectory(); error != 0) return error;
  if (const int error = ClearRunDirectoryName(name); error != 0) return error;
  const std::string path(name);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  writer = std::make_unique<FdWriter>(fd, IdentityOfDescriptor(fd));
  return 0;
}

int PosixFileSystem::ClearRunDirectoryName(std::string_view name) {
  if (const int error = OpenRunDirectory(); error != 0) return error;
  const std::string path(name);
  return ::unlinkat(run_directory_, path.c_str(), 0) == 0 || errno == ENOENT ? 0 : errno;
}

int PosixFileSystem::OpenOwnForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) {
  if (own_directory_.empty()) return ENOENT;
  return OpenRegularForReading(name, O_NOFOLLOW, reader);
}

int PosixFileSystem::Delete(std::string_view name) {
  if (own_directory_.empty()) return ENOENT;
  const std::string path(name);
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::ReleaseOwnDirectory() {
  if (own_directory_.empty()) return 0;
  int first_error = 0;
  const int listing = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) first_error = errno;
  for (const std::string& name : listing < 0 ? std::vector<std::string>() : NamesIn(listing)) {
    if (::renameat(AT_FDCWD, name.c_str(), run_directory_, name.c_str()) != 0 && first_error == 0) {
      first_error = errno;
    }
  }
  if (::fchdir(run_directory_) != 0) {
    own_directory_.clear();
    return first_error != 0 ? first_error : errno;
  }
  // The name is removed only while it still is the directory that was made.
  struct stat status {};
  if (::fstatat(run_directory_, own_directory_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      IdentityOf(status).device == own_identity_.device &&
      IdentityOf(status).inode == own_identity_.inode &&
      ::unlinkat(run_directory_, own_directory_.c_str(), AT_REMOVEDIR) != 0 && first_error == 0) {
    first_error = errno;
  }
  own_directory_.clear();
  return first_error;
}

int PosixFileSystem::EnterDirectory(std::string_view path) {
  assert(run_directory_ < 0 && "the run directory is chosen before it is used");
  const std::string directory(path);
  return ::chdir(directory.c_str()) == 0 ? 0 : errno;
}

}  // namespace net_tree
