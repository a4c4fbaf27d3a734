// Raw byte files in the current directory, and the choice of that directory: the part of the file
// service that differs between the real disk and the in-memory test double. Errors come back as
// errno values.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace net_tree {

class ByteReader {
 public:
  virtual ~ByteReader() = default;
  /// Reads up to `size` bytes; returns 0 at the end of the file. Sets `error` (an errno value)
  /// and returns 0 when the read fails.
  virtual std::size_t Read(char* buffer, std::size_t size, int& error) = 0;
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
  /// Returns 0 and sets `reader`, or returns an errno value. A directory is refused (EISDIR).
  virtual int OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) = 0;
  /// Creates the file or empties an existing one. Returns 0 and sets `writer`, or an errno value.
  virtual int CreateForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) = 0;
  /// Returns 0 or an errno value.
  virtual int Delete(std::string_view name) = 0;
  /// Makes the directory `path` (relative to the current one) the current directory, where
  /// every later name lies. Returns 0 or an errno value.
  virtual int EnterDirectory(std::string_view path) = 0;
};

}  // namespace net_tree
