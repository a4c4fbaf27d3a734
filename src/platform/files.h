// Text files: a handle for each open file, and the text file rules shared by every file the
// program uses.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"

namespace net_tree {

/// What Files knows of one open file; its handle and Files share it.
struct OpenFile;

/// An open file, held by one owner at a time (move-only). Close ends it when asked. A handle
/// dropped while its file is open, as when a failure unwinds past it, leaves the file to Files,
/// whose CloseAllAfterFailure closes it with what was written to it.
class FileHandle {
 public:
  FileHandle(FileHandle&&) noexcept = default;
  FileHandle& operator=(FileHandle&&) noexcept = default;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() = default;

  /// False once the file is closed (by Close or CloseAllAfterFailure) or the handle moved from.
  bool is_open() const;
  const std::string& name() const;

  /// Closes the file; a written file first gets the text still gathered for it. The file is
  /// closed afterwards even when closing fails.
  void Close(Site site);

 protected:
  explicit FileHandle(std::shared_ptr<OpenFile> file) : file_(std::move(file)) {}
  OpenFile& file() const;

 private:
  std::shared_ptr<OpenFile> file_;
};

/// A file open for reading, read line by line by the rules of LineReader.
class InputFile : public FileHandle {
 public:
  /// The next line, without its end, into `line`, whose storage is reused from line to line;
  /// false when nothing is left to read, and `line` is then not a line.
  bool ReadLine(std::string& line, Site site);
  /// Reads what is left of the file, in the reads that ReadLine would make, and drops it.
  void SkipToEnd(Site site);
  /// True when a further ReadLine would find nothing.
  bool AtEnd(Site site);
  /// True when what was read so far holds a LF but no CR: a file saved with LF line ends.
  bool HasLineFeedEndsOnly() const;
  /// Failure kDeviceIoError "<name>: changed while it was read; run again" at `site` when the
  /// file's size or modification time is no longer what it was at the open: another process
  /// wrote to it meanwhile, and what was read may mix two versions.
  void CheckUnchangedSinceOpen(Site site);

 private:
  friend class Files;
  using FileHandle::FileHandle;
};

/// A file open for writing, whose lines end with CR LF. The text is gathered and handed to the
/// file in large batches.
class OutputFile : public FileHandle {
 public:
  void Write(std::string_view text, Site site);
  /// Ends the current line with CR LF.
  void EndLine(Site site);
  /// Write and EndLine in one call.
  void WriteLine(std::string_view text, Site site);

 private:
  friend class Files;
  using FileHandle::FileHandle;
};

/// Text files over a FileSystem. Every failure is thrown as Failure with the caller's site, so
/// that the same operation in two places of the program reports two locations.
class Files {
 public:
  explicit Files(FileSystem& file_system);
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  /// Opens an existing regular file and keeps its stamp; a FIFO, a device or a socket is Failure
  /// kPermissionDenied "<name>: not a regular file".
  InputFile OpenForReading(std::string_view name, Site site);
  /// The file a run publishes: creates it or empties an existing one (a link is followed, a
  /// device written as it is), holding an exclusive lock on it until it is closed. A file that
  /// another process holds locked is Failure kPermissionDenied "<name>: in use by another run"
  /// at `lock_site`, and is left as it was.
  OutputFile CreateForWriting(std::string_view name, Site site, Site lock_site);
  /// A file of the program's own: whatever has the name is removed, not followed, and a new
  /// empty file takes its place.
  OutputFile CreateFresh(std::string_view name, Site site);
  void Delete(std::string_view name, Site site);
  /// Makes `path` the current directory, in which every later name lies.
  void EnterDirectory(std::string_view path, Site site);
  /// Up to `limit` bytes from the start of the file, as they are (no text file rules); the file
  /// is closed again before this returns. Opening fails with `open_site`, reading with
  /// `read_site`.
  std::string ReadAtMost(std::string_view name, std::size_t limit, Site open_site, Site read_site);

  /// For the error trap: closes every open file, keeping what was written, and never throws.
  void CloseAllAfterFailure() noexcept;

 private:
  std::shared_ptr<OpenFile> Track(std::shared_ptr<OpenFile> file);
  OutputFile OutputFor(std::shared_ptr<OpenFile> file);

  FileSystem& file_system_;
  std::vector<std::shared_ptr<OpenFile>> open_files_;  // and some already closed by their handle
};

}  // namespace net_tree
