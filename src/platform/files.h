// Text files: a handle for each open file, and the text file rules shared by every file the
// program uses.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/line_reader.h"
#include "platform/write_batch.h"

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
  /// True when both are open on one regular file, whatever their names.
  bool IsSameFileAs(const FileHandle& other) const;

  /// Closes the file; a written file first gets the text still gathered for it. The file is
  /// closed afterwards even when closing fails.
  void Close(Site site);

 protected:
  explicit FileHandle(std::shared_ptr<OpenFile> file) : file_(std::move(file)) {}
  OpenFile& file() const;

 private:
  friend class Files;
  std::shared_ptr<OpenFile> file_;
};

/// A file open for reading, read line by line by the rules of LineReader.
class InputFile : public FileHandle {
 public:
  /// The next line, without its end, into `line`, whose storage is reused from line to line;
  /// false when nothing is left to read, and `line` is then not a line.
  bool ReadLine(std::string& line, Site site) {
    int error = 0;
    return lines().NextInto(line, error) || EndUnlessFailed(error, site);
  }
  /// The next line as ReadLine gives it, as a view that holds until the next read of the file.
  bool ReadLine(std::string_view& line, Site site) {
    int error = 0;
    return lines().Next(line, error) || EndUnlessFailed(error, site);
  }
  /// From now on a LF ends a line too (LineReader::EndLinesAtLineFeeds); before the first read.
  void EndLinesAtLineFeeds() { lines().EndLinesAtLineFeeds(); }
  /// True when what was read so far holds a LF but no CR: a file saved with LF line ends.
  bool HasLineFeedEndsOnly() const { return lines().HasLineFeedEndsOnly(); }
  /// The line of the file that the line last read starts on, 1 for the first; the pieces of a
  /// line longer than LineReader::kMaxLineLength share its number.
  std::int64_t FileLine() const { return lines().file_line(); }
  /// Failure kDeviceIoError "<name>: changed while it was read; run again" at `site` when the
  /// file's size or modification time is no longer what it was at the open: another process
  /// wrote to it meanwhile, and what was read may mix two versions.
  void CheckUnchangedSinceOpen(Site site);
  /// The file's stamp as it was at the open (all 0 for what is no regular file,
  /// such as a pipe).
  const FileStamp& StampAtOpen() const;

 private:
  friend class Files;
  InputFile(std::shared_ptr<OpenFile> file, LineReader& lines)
      : FileHandle(std::move(file)), lines_(&lines) {}

  // Every line read goes through here: the reader is kept at hand, not looked up in the file.
  LineReader& lines() const {
    assert(is_open() && "file not open for reading");
    return *lines_;
  }
  /// False when no read failed (`error` is 0); Failure at `site` otherwise.
  bool EndUnlessFailed(int error, Site site) const;

  LineReader* lines_;  // the line rules over the file, which the open file holds
};

/// A file open for writing, whose lines end with CR LF. The text is gathered and handed to the
/// file in large batches.
class OutputFile : public FileHandle {
 public:
  static constexpr std::string_view kLineEnd = "\r\n";

  /// Gathers `text`, and hands what has gathered to the file once it fills a batch.
  void Write(std::string_view text, Site site) {
    if (unwritten().Gather(text)) Flush(site);
  }
  /// Ends the current line with CR LF.
  void EndLine(Site site) { Write(kLineEnd, site); }
  /// Write and EndLine in one call.
  void WriteLine(std::string_view text, Site site) {
    Write(text, site);
    EndLine(site);
  }
  /// Hands the text gathered so far to the file, so that it is there whatever comes next.
  void Flush(Site site);
  /// Starts a regular file over at length 0 (see ByteWriter::Empty); a device is written as it
  /// is.
  void Empty(Site site);

 private:
  friend class Files;
  OutputFile(std::shared_ptr<OpenFile> file, WriteBatch& unwritten)
      : FileHandle(std::move(file)), unwritten_(&unwritten) {}

  // Every write goes through here: the batch is kept at hand, not looked up in the file.
  WriteBatch& unwritten() const {
    assert(is_open() && "file not open for writing");
    return *unwritten_;
  }

  WriteBatch* unwritten_;  // the text not yet handed on, which the open file holds
};

/// Bytes read as they are from a file, in storage made for them and not filled beforehand.
class FileBytes {
 public:
  /// No bytes.
  FileBytes() = default;
  FileBytes(std::unique_ptr<char[]> bytes, std::size_t size)
      : bytes_(std::move(bytes)), size_(size) {}
  std::string_view text() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

/// A file that the error trap could not close with everything written to it.
struct UnclosedFile {
  std::string name;
  int error = 0;  // the errno value
};

/// What the error trap reports once it has closed the files.
struct ClosedAfterFailure {
  /// The files whose last text could not be written or that could not be closed.
  std::vector<UnclosedFile> unclosed;
  /// Words for standard error when the private directory stays, else empty.
  std::string left_behind;
};

/// Text files over a FileSystem: those of the run directory, and the temporary files, which
/// live in the run's own directory until the run ends. Every failure is thrown as Failure with
/// the caller's site, so that the same operation in two places of the program reports two
/// locations.
class Files {
 public:
  explicit Files(FileSystem& file_system);
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  /// Opens an existing regular file of the run directory and keeps its stamp; a FIFO, a device
  /// or a socket is Failure kPermissionDenied "<name>: not a regular file".
  InputFile OpenForReading(std::string_view name, Site site);
  /// The same, the file called `shown_name` in the reasons of its failures: the path where a
  /// name was looked for, which after EnterDirectory is not the name alone.
  InputFile OpenForReading(std::string_view name, std::string_view shown_name, Site site);
  /// The program's standard input, read as a file called `name` in the reasons of failures.
  InputFile OpenStandardInput(std::string_view name, Site site);
  /// The file a run publishes, opened for writing (a link is followed, a device written as it
  /// is) and created when missing, but not emptied: OutputFile::Empty does that once the file
  /// is known to be the right one.
  OutputFile OpenForWriting(std::string_view name, Site site);
  /// True when standard output is the regular file that `file` is open on.
  bool IsStandardOutput(const FileHandle& file);

  /// Locks the run directory for the rest of the run. Gives "" when the lock is held, or why
  /// the run goes on without it ("no locks on this file system"). A lock that another process
  /// holds is Failure kPermissionDenied "<in_use_name>: in use by another run".
  std::string LockRunDirectory(std::string_view in_use_name, Site site);
  /// For the holder of the lock: removes the own directories that killed runs left behind.
  void RemoveStaleOwnDirectories();

  /// A new empty temporary file (see FileSystem::CreateFresh for where it lives).
  OutputFile CreateFresh(std::string_view name, Site site);
  /// Removes whatever has the name of a temporary file where the temporary files live, not
  /// following it, where a command is to create that file.
  void ClearRunDirectoryName(std::string_view name, Site site);
  /// Up to `limit` bytes from the start of a temporary file, as they are (no text file rules),
  /// opened without following a link, a regular file only; the file is closed again before
  /// this returns. Opening fails with `open_site`, reading with
  /// `read_site`.
  FileBytes ReadOwnAtMost(std::string_view name, std::size_t limit, Site open_site, Site read_site);
  /// The same bytes as ReadOwnAtMost reads, and the same failures, handed to `take` block by
  /// block in their order rather than gathered: memory for a block, not for the file.
  void ReadOwnInBlocks(std::string_view name, std::size_t limit,
                       const std::function<void(std::string_view)>& take, Site open_site,
                       Site read_site);
  /// Removes a temporary file.
  void Delete(std::string_view name, Site site);
  /// At the end of a run: removes the private directory, if the run made one. Gives words for
  /// standard error when it stays because something other than the run's files is in it, or
  /// "".
  std::string ReleaseOwnDirectory(Site site);

  /// Makes `path` the current directory, in which every later name lies.
  void EnterDirectory(std::string_view path, Site site);

  /// For the error trap: closes every open file, keeping what was written, moves the temporary
  /// files that are left in the private directory to their names in the run directory where
  /// those are free, and never throws.
  ClosedAfterFailure CloseAllAfterFailure() noexcept;

 private:
  std::shared_ptr<OpenFile> Track(std::shared_ptr<OpenFile> file);
  std::unique_ptr<ByteReader> OpenOwn(std::string_view name, Site site);
  InputFile InputFor(std::shared_ptr<OpenFile> file, Site site);
  OutputFile OutputFor(std::shared_ptr<OpenFile> file);

  FileSystem& file_system_;
  std::vector<std::shared_ptr<OpenFile>> open_files_;  // and some already closed by their handle
};

}  // namespace net_tree
