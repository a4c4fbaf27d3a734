// Raw byte files in the current directory, and the choice of that directory: the part of the file
// service that differs between the real disk and the in-memory test double. Errors come back as
// errno values, or as one of the two refusals below that have no errno value of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace net_tree {

/// A FIFO, a device or a socket where a file was to be read. (errno values are all above 0.)
inline constexpr int kNotARegularFile = -1;
/// Another process holds the lock of the file.
inline constexpr int kLockedElsewhere = -2;

/// What the status of an open file tells of a change to it: its size and the time it was last
/// modified.
struct FileStamp {
  std::int64_t size = 0;
  std::int64_t modified_seconds = 0;
  std::int64_t modified_nanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

class ByteReader {
 public:
  virtual ~ByteReader() = default;
  /// Reads up to `size` bytes; returns 0 at the end of the file. Sets `error` (an errno value)
  /// and returns 0 when the read fails.
  virtual std::size_t Read(char* buffer, std::size_t size, int& error) = 0;
  /// The open file's stamp as it is now, which another process may have changed since the
  /// open. Returns 0 and sets `stamp`, or an errno value.
  virtual int Stamp(FileStamp& stamp) = 0;
};

class ByteWriter {
 public:
  virtual ~ByteWriter() = default;
  /// Writes all `size` bytes; returns 0 or the errno value of the failure.
  virtual int Write(const char* data, std::size_t size) = 0;
  /// Returns 0 or the errno value of the failure; the writer is unusable afterwards.
  virtual int Close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens an existing regular file, following a symbolic link, without ever waiting. Returns 0
  /// and sets `reader`, or returns an error: a directory is EISDIR, a FIFO, a device or a socket
  /// kNotARegularFile.
  virtual int OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) = 0;
  /// The file a run publishes, which may be a symbolic link or a device such as /dev/null:
  /// opens it for writing without waiting, creating it when missing, takes an exclusive lock on
  /// it that lasts until the writer is closed, and only then empties it. Returns 0 and sets
  /// `writer`, or an error; kLockedElsewhere leaves the file as it was.
  virtual int CreateForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) = 0;
  /// A file of the program's own: removes whatever has the name, without following it, and
  /// creates a new empty file there. Returns 0 and sets `writer`, or an errno value.
  virtual int CreateFresh(std::string_view name, std::unique_ptr<ByteWriter>& writer) = 0;
  /// Removes the name (a link itself, not what it points to). Returns 0 or an errno value.
  virtual int Delete(std::string_view name) = 0;
  /// Makes the directory `path` (relative to the current one) the current directory, where
  /// every later name lies. Returns 0 or an errno value.
  virtual int EnterDirectory(std::string_view path) = 0;
};

}  // namespace net_tree
