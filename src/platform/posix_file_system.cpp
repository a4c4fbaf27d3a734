#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "platform/descriptor_io.h"

namespace net_tree {

namespace {

// The name of a run's private directory as mkdtemp makes it: the prefix and six letters or digits.
constexpr std::string_view kPrivateDirectoryPrefix = ".net_tree.";
constexpr std::size_t kPrivateDirectorySuffixLength = 6;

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

bool IsPrivateDirectoryName(std::string_view name) {
  if (!name.starts_with(kPrivateDirectoryPrefix)) return false;
  const std::string_view suffix = name.substr(kPrivateDirectoryPrefix.size());
  if (suffix.size() != kPrivateDirectorySuffixLength) return false;
  for (const char c : suffix) {
    const bool letter_or_digit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter_or_digit) return false;
  }
  return true;
}

bool IsTemporaryFileName(std::string_view name) {
  return std::find(kTemporaryFileNames.begin(), kTemporaryFileNames.end(), name) !=
         kTemporaryFileNames.end();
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

// The names in the directory open as `fd`, which stays open.
std::vector<std::string> NamesInOpenDirectory(int fd) {
  const int listing = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return listing < 0 ? std::vector<std::string>() : NamesIn(listing);
}

bool IsRegularFileIn(int directory, const std::string& name) {
  struct stat status {};
  return ::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(status.st_mode);
}

bool HoldsOnlyTemporaryFiles(int directory, const std::vector<std::string>& names) {
  return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
    return IsTemporaryFileName(name) && IsRegularFileIn(directory, name);
  });
}

// Removes `name` of `parent` while it is still the directory `identity`.
int RemoveDirectoryIfSame(int parent, const std::string& name, const FileIdentity& identity) {
  struct stat status {};
  if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (status.st_dev != identity.device || status.st_ino != identity.inode) return 0;
  return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

bool IsSameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Removes `name` of `parent` with the files in it when it is provably what a run killed before
// its end left: a directory of this user's, mode 0700, that no link stands for and that holds
// nothing but regular files of the temporary files' names. Anything else is not touched.
void RemoveStaleDirectory(int parent, const std::string& name) {
  struct stat status {};
  if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
      (status.st_mode & 07777) != S_IRWXU) {
    return;
  }
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && IsSameFile(opened, status)) {
    const std::vector<std::string> names = NamesInOpenDirectory(fd);
    if (HoldsOnlyTemporaryFiles(fd, names)) {
      for (const std::string& file : names) ::unlinkat(fd, file.c_str(), 0);
      (void)RemoveDirectoryIfSame(parent, name, IdentityOf(opened));
    }
  }
  ::close(fd);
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

bool HoldsNothing(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && status.st_size == 0;
}

// Moves `name` from the current directory to the same name in `directory`, never over a name
// that is there (EEXIST). A file system without an exclusive rename gets a link and an unlink.
int MoveWithoutReplacing(const std::string& name, int directory) {
  if (::renameat2(AT_FDCWD, name.c_str(), directory, name.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::linkat(AT_FDCWD, name.c_str(), directory, name.c_str(), 0) != 0) return errno;
  return ::unlink(name.c_str()) == 0 ? 0 : errno;
}

// Removes the name of the current directory, not following it; a missing name is no error.
int RemoveName(const std::string& name) {
  return ::unlink(name.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

// Opens the target of the symbolic link open as `link` (O_PATH), relative to `directory`, for
// writing: the target is read from that very link, so another name swapped in is never used.
int OpenThroughLink(int directory, int link, int flags) {
  std::array<char, PATH_MAX> target{};
  const ssize_t length = ::readlinkat(link, "", target.data(), target.size() - 1);
  if (length < 0) return -1;
  return ::openat(directory, target.data(), flags, 0666);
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
// reader fails at once (ENXIO); a device is written as it is. Where others can write the run
// directory, a link they made could send the tree over any file this user may write.
int PosixFileSystem::OpenForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) {
  if (const int error = OpenRunDirectory(); error != 0) return error;
  const std::string path(name);
  constexpr int kFlags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC;
  int fd = -1;
  if (others_can_write_) {
    if (const int error = OpenTrustedForWriting(path, kFlags, fd); error != 0) return error;
  } else {
    fd = ::openat(run_directory_, path.c_str(), kFlags, 0666);
    if (fd < 0) return errno;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) return CloseAndGive(fd, errno);
  if (const int error = ClearNonBlocking(fd); error != 0) return CloseAndGive(fd, error);
  writer = std::make_unique<PublishedFileWriter>(fd, IdentityOf(status), *this, path);
  return 0;
}

// A name that is no link is opened without following one; a link only when this user owns
// the very link that is then followed. Gives 0 and sets `fd`, or an error.
int PosixFileSystem::OpenTrustedForWriting(const std::string& name, int flags, int& fd) {
  fd = ::openat(run_directory_, name.c_str(), flags | O_NOFOLLOW, 0666);
  if (fd >= 0) return 0;
  // A link gives ELOOP, or EACCES in a sticky directory.
  const int not_opened = errno;
  if (not_opened != ELOOP && not_opened != EACCES) return not_opened;
  const int link = ::openat(run_directory_, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (link < 0) return errno;
  struct stat status {};
  int error = 0;
  if (::fstat(link, &status) != 0) {
    error = errno;
  } else if (!S_ISLNK(status.st_mode)) {
    error = not_opened;
  } else if (status.st_uid != ::geteuid()) {
    error = kLinkOfAnotherUser;
  } else {
    fd = OpenThroughLink(run_directory_, link, flags);
    if (fd < 0) error = errno;
  }
  ::close(link);
  return error;
}

// Only a regular file of one name, that name itself, is replaced: the target of a symbolic link
// lies in a directory that may not be the run's to write in, and a file of several names would
// be split from the others. The new file is made where the temporary files live, under the
// node dump's name, which the run replaces next anyway: a run killed before the new file takes
// the name leaves only a name of its own. It is moved over the name in one step: the name holds
// the whole old file until then, the new one afterwards. It takes the old file's owner and
// mode, or the old file is emptied where it is.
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
  if (PrepareTemporaryPlace() != 0) return -1;
  const std::string new_name(kTemporaryFileNames[0]);
  if (RemoveName(new_name) != 0) return -1;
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

// A directory that may be entered but not read can still hold the temporary files and be
// reached through an O_PATH descriptor; only its lock and its listing are out of reach.
int PosixFileSystem::OpenRunDirectory() {
  if (run_directory_ >= 0) return 0;
  run_directory_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  run_directory_readable_ = run_directory_ >= 0;
  if (run_directory_ < 0 && errno == EACCES) {
    run_directory_ = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (run_directory_ < 0) return errno;
  // Another owner, or a write bit for group or other (which also shows an ACL's mask).
  struct stat status {};
  if (::fstat(run_directory_, &status) != 0) return errno;
  others_can_write_ = status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return 0;
}

int PosixFileSystem::LockRunDirectory() {
  if (const int error = OpenRunDirectory(); error != 0) return error;
  if (!run_directory_readable_) return EACCES;
  return LockExclusively(run_directory_);
}

void PosixFileSystem::RemoveStaleOwnDirectories() {
  if (OpenRunDirectory() != 0 || !run_directory_readable_) return;
  for (const std::string& name : NamesInOpenDirectory(run_directory_)) {
    if (IsPrivateDirectoryName(name) && name != private_directory_) {
      RemoveStaleDirectory(run_directory_, name);
    }
  }
}

// Where only this user can write the run directory, what the user's own commands do there is
// the user's doing: the temporary files live there. Elsewhere they go to a private directory.
int PosixFileSystem::PrepareTemporaryPlace() {
  if (place_ != Place::kUndecided) return 0;
  if (const int error = OpenRunDirectory(); error != 0) return error;
  if (!others_can_write_) {
    place_ = Place::kRunDirectory;
    return 0;
  }
  return EnterPrivateDirectory();
}

// Made in the run directory and entered through the descriptor that was checked, so that a
// name swapped in between is never used; only this user can name a file in it. A file system
// that shows every mode alike (FAT, exFAT, many network mounts) cannot keep anyone out: its
// directory is removed again and the run directory serves.
int PosixFileSystem::EnterPrivateDirectory() {
  std::string name = std::string(kPrivateDirectoryPrefix) + "XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) return errno;
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    ::rmdir(name.c_str());
    return error;
  }
  struct stat status {};
  int error = ::fstat(fd, &status) != 0 ? errno : 0;
  const bool shows_every_mode = error == 0 && (status.st_mode & 077) != 0;
  if (error == 0 && !shows_every_mode && status.st_uid != ::geteuid()) error = EPERM;
  if (error == 0 && !shows_every_mode && ::fchdir(fd) != 0) error = errno;
  ::close(fd);
  if (error != 0 || shows_every_mode) {
    (void)RemoveDirectoryIfSame(run_directory_, name, IdentityOf(status));
    if (error != 0) return error;
    place_ = Place::kRunDirectory;
    return 0;
  }
  private_directory_ = name;
  private_identity_ = IdentityOf(status);
  place_ = Place::kPrivateDirectory;
  return 0;
}

// O_EXCL makes sure that the file opened is the one just created.
int PosixFileSystem::CreateFresh(std::string_view name, std::unique_ptr<ByteWriter>& writer) {
  if (const int error = ClearRunDirectoryName(name); error != 0) return error;
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  writer = std::make_unique<FdWriter>(fd, IdentityOfDescriptor(fd));
  return 0;
}

// The current directory is where the temporary files live.
int PosixFileSystem::ClearRunDirectoryName(std::string_view name) {
  if (const int error = PrepareTemporaryPlace(); error != 0) return error;
  return RemoveName(std::string(name));
}

int PosixFileSystem::OpenOwnForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) {
  if (place_ == Place::kUndecided) return ENOENT;
  return OpenRegularForReading(name, O_NOFOLLOW, reader);
}

int PosixFileSystem::Delete(std::string_view name) {
  if (place_ == Place::kUndecided) return ENOENT;
  const std::string path(name);
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

// Only the run's own names, only regular files, and only to a name that is free: whatever else
// a command left in the directory stays there, and so does the directory.
int PosixFileSystem::ReleaseOwnDirectory(bool move_back, LeftInPrivateDirectory& left) {
  if (place_ != Place::kPrivateDirectory) return 0;
  int first_error = 0;
  const int listing = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) first_error = errno;
  for (const std::string& name : listing < 0 ? std::vector<std::string>() : NamesIn(listing)) {
    if (!IsTemporaryFileName(name) || !IsRegularFileIn(AT_FDCWD, name)) {
      left.foreign.push_back(name);
      continue;
    }
    const int error = move_back ? MoveWithoutReplacing(name, run_directory_) : RemoveName(name);
    if (error == 0) continue;
    left.blocked.push_back(name);
    if (error != EEXIST && first_error == 0) first_error = error;
  }
  std::sort(left.blocked.begin(), left.blocked.end());
  std::sort(left.foreign.begin(), left.foreign.end());
  place_ = Place::kUndecided;
  const std::string directory = std::move(private_directory_);
  private_directory_.clear();
  if (::fchdir(run_directory_) != 0) return first_error != 0 ? first_error : errno;
  const int error =
      left.empty() ? RemoveDirectoryIfSame(run_directory_, directory, private_identity_) : 0;
  if (!left.empty() || error != 0) {
    left.directory = directory;
    left.unlisted = listing < 0;
  }
  return first_error != 0 ? first_error : error;
}

int PosixFileSystem::EnterDirectory(std::string_view path) {
  assert(run_directory_ < 0 && "the run directory is chosen before it is used");
  const std::string directory(path);
  return ::chdir(directory.c_str()) == 0 ? 0 : errno;
}

}  // namespace net_tree
