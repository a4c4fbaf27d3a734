// Raw byte files in the run directory and where the temporary files live, the run directory's
// lock, and the choice of that directory: the part of the file service that
// differs between the real disk and the in-memory test double. Errors come back as errno
// values, or as one of the refusals below that have no errno value of their own.
#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net_tree {

/// A FIFO, a device or a socket where a file was to be read. (errno values are all above 0.)
inline constexpr int kNotARegularFile = -1;
/// Another process holds the lock of the run directory.
inline constexpr int kLockedElsewhere = -2;
/// The names of the run's temporary files: the only names a run puts where they live.
inline constexpr std::array<std::string_view, 4> kTemporaryFileNames = {
    "net_tree.tm0", "net_tree.tm1", "net_tree.tm2", "net_tree.tm3"};

/// A symbolic link that another user made, in a run directory that others can write too.
inline constexpr int kLinkOfAnotherUser = -3;

/// Which file an open file is, so that one file under two names is told apart from two files.
/// Only regular files are compared: a device such as /dev/null may stand under many names.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool regular = false;

  bool IsSameRegularFile(const FileIdentity& other) const {
    return regular && other.regular && device == other.device && inode == other.inode;
  }
};

/// What the status of an open file tells of a change to it: its size, the time it was last
/// modified, and the time its status last changed, which a write moves too and which, unlike
/// the modification time, no ordinary program can set back.
struct FileStamp {
  std::int64_t size = 0;
  std::int64_t modified_seconds = 0;
  std::int64_t modified_nanoseconds = 0;
  std::int64_t status_changed_seconds = 0;
  std::int64_t status_changed_nanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

/// What the end of a run left in its private directory instead of removing it: the temporary
/// files whose name in the run directory was taken, and the names that are not the run's own.
/// Both empty when the directory is gone (or there never was one).
struct LeftInPrivateDirectory {
  std::string directory;  // its name in the run directory
  std::vector<std::string> blocked;
  std::vector<std::string> foreign;
  bool unlisted = false;  // its names could not be read

  bool empty() const { return blocked.empty() && foreign.empty() && !unlisted; }
};

class ByteReader {
 public:
  virtual ~ByteReader() = default;
  /// Reads up to `size` bytes; returns 0 at the end of the file. Sets `error` (an errno value)
  /// and returns 0 when the read fails.
  virtual std::size_t Read(char* buffer, std::size_t size, int& error) = 0;
  /// The file read; a reader of no file on disk is no regular file.
  virtual FileIdentity Identity() const { return {}; }
  /// The open file's stamp as it is now, which another process may have changed since the
  /// open. Returns 0 and sets `stamp`, or an errno value.
  virtual int Stamp(FileStamp& stamp) = 0;
};

class ByteWriter {
 public:
  virtual ~ByteWriter() = default;
  /// Writes all `size` bytes; returns 0 or the errno value of the failure.
  virtual int Write(const char* data, std::size_t size) = 0;
  /// Starts a regular file over at length 0 (a device is left as it is), so that a run killed
  /// at any moment leaves the whole old file or the start of the new one. It may then be a new
  /// file under the same name, of the old one's owner and mode (Identity tells). Returns 0 or
  /// the errno value.
  virtual int Empty() = 0;
  /// Returns 0 or the errno value of the failure; the writer is unusable afterwards.
  virtual int Close() = 0;
  virtual FileIdentity Identity() const = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens an existing regular file of the run directory, following a symbolic link, without
  /// ever waiting. Returns 0 and sets `reader`, or returns an error: a directory is EISDIR, a
  /// FIFO, a device or a socket kNotARegularFile.
  virtual int OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) = 0;
  /// The program's standard input, whatever it is (a pipe, a file, a terminal). Returns 0 and
  /// sets `reader`, or an errno value; EBADF for a file system that has none.
  virtual int OpenStandardInput(std::unique_ptr<ByteReader>& /*reader*/) { return EBADF; }
  /// The file a run publishes, which may be a symbolic link or a device such as /dev/null:
  /// opens it for writing without waiting, creating it when missing, and leaves it as it was
  /// (ByteWriter::Empty empties it). Where others can write the run directory, a symbolic link
  /// is followed only when this user made it (kLinkOfAnotherUser otherwise). Returns 0 and
  /// sets `writer`, or an error.
  virtual int OpenForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) = 0;
  /// What standard output is, so that a run can refuse to write a file it is also writing to.
  virtual FileIdentity StandardOutputIdentity() = 0;
  /// Takes an exclusive lock on the run directory for the rest of the run, never waiting.
  /// Returns 0, kLockedElsewhere, or an errno value: ENOLCK or EOPNOTSUPP where the file system
  /// keeps no locks, EACCES where the directory cannot be read.
  virtual int LockRunDirectory() = 0;
  /// Removes what runs killed before their end left of their private directories, with the
  /// temporary files in them: only directories that are provably a run's (its name, this
  /// user's, mode 0700, nothing in them but regular files of the temporary files' names). Only
  /// for the holder of the run directory's lock, which no live run's directory can have.
  virtual void RemoveStaleOwnDirectories() = 0;

  /// A temporary file, new and empty. It lives in the run directory under its own name (what
  /// had the name is removed first, never followed) where only this user can write the
  /// directory, or where the file system shows every mode alike; elsewhere in a private
  /// directory made in the run directory on first use, where nobody else can name a file, and
  /// the run directory is not touched. Returns 0 and sets `writer`, or an errno value.
  virtual int CreateFresh(std::string_view name, std::unique_ptr<ByteWriter>& writer) = 0;
  /// Makes way for a temporary file that a command is to create where CreateFresh puts them:
  /// removes what has the name, not following it. Returns 0 or an errno value.
  virtual int ClearRunDirectoryName(std::string_view name) = 0;
  /// Opens a temporary file, never following a link, and only a regular file. Errors as
  /// OpenForReading, ELOOP for a link.
  virtual int OpenOwnForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) = 0;
  /// Removes a temporary file. Returns 0 or an errno value.
  virtual int Delete(std::string_view name) = 0;
  /// Removes the private directory, if the run made one. With `move_back` (a failed run) the
  /// temporary files left in it first go to their names in the run directory, never over a
  /// name that is there. A directory that still holds something stays, and `left` tells what.
  /// Returns 0 or the errno value of the first failure.
  virtual int ReleaseOwnDirectory(bool move_back, LeftInPrivateDirectory& left) = 0;

  /// Makes the directory `path` (relative to the current one) the current directory, where
  /// every later name lies. Returns 0 or an errno value.
  virtual int EnterDirectory(std::string_view path) = 0;
};

}  // namespace net_tree
