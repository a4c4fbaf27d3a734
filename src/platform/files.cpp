/*
 * Turns the result codes of a FileSystem into Failure exceptions that carry the caller's site, and
 * keeps the open files of a run. An opened file becomes an OpenFile shared by its handle and
 * open_files_, so it outlives a handle dropped without Close. The reader or writer is opened
 * first; InputFor or OutputFor then fills in the rest and passes it to Track. Written text gathers
 * in a batch that reaches the writer on a flush or at closing. CloseAllAfterFailure, which the
 * destructor also runs, closes what is still open before it releases the private directory.
 */
#include "platform/files.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "platform/line_reader.h"
#include "platform/write_batch.h"

namespace net_tree {

namespace {

// The blocks of ReadOwnInBlocks, as large as the batches in which the files are written.
constexpr std::size_t kOwnReadBlockSize = WriteBatch::kFlushThreshold;

// `error` is an errno value or kNotARegularFile.
Failure FileFailure(std::string_view name, int error, Site site) {
  // This code and kLinkOfAnotherUser have words of their own, so both are picked out before the
  // general errno mapping at the end.
  if (error == kNotARegularFile) {
    return Failure(ErrorNumber::kPermissionDenied, site,
                   std::string(name) + ": not a regular file");
  }
  if (error == kLinkOfAnotherUser) {
    return Failure(ErrorNumber::kPermissionDenied, site,
                   std::string(name) +
                       ": a symbolic link that another user made, in a directory that others "
                       "can write; not followed");
  }
  return Failure(ErrorNumberForErrno(error), site, std::string(name) + ": " + DescribeErrno(error));
}

// {"f", "bbslist.net"} gives "f, bbslist.net"; an empty list gives "".
std::string JoinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

// "<dir>: kept, as it holds what is not the run's: f, bbslist.net; the run directory has
// net_tree.tm1 already".
std::string DescribeLeft(const LeftInPrivateDirectory& left) {
  // An empty directory name means that nothing stayed, and the empty text tells the caller to say
  // nothing.
  if (left.directory.empty()) return "";
  std::string words = left.directory + ": kept";
  if (!left.foreign.empty()) {
    words += ", as it holds what is not the run's: " + JoinedNames(left.foreign);
  }
  if (!left.blocked.empty()) {
    // The second reason is joined to the first with "; and "; standing alone it opens with ", as "
    // instead.
    words += left.foreign.empty() ? ", as " : "; and ";
    words += "the run directory has " + JoinedNames(left.blocked) + " already";
  }
  if (left.unlisted) words += ", as its names could not be read";
  return words;
}

}  // namespace

// Open means that reader or writer is set; Close resets both. The handles keep plain pointers to
// `lines` and `unwritten`, so an OpenFile has to stay at one address, which is why it is held by
// shared_ptr and not moved.
struct OpenFile {
  std::string name;
  FileIdentity identity;
  // Reading: the reader, the line rules over it and the file's stamp when it was opened.
  std::unique_ptr<ByteReader> reader;
  // Optional because it can be built only once the reader exists. Declared after the reader, it is
  // also destroyed before it.
  std::optional<LineReader> lines;
  FileStamp stamp_at_open;
  // Writing: the writer and the text not yet handed to it.
  std::unique_ptr<ByteWriter> writer;
  WriteBatch unwritten;

  bool is_open() const { return reader || writer; }

  // Hands the unwritten text to the writer; the text is dropped either way, so that a
  // failed write is not repeated. Returns 0 or the errno value.
  int Flush() {
    if (unwritten.empty()) return 0;
    const int error = writer->Write(unwritten.data(), unwritten.size());
    unwritten.Clear();
    return error;
  }

  // Closes the file and lets go of its buffers; gives the first failure (an errno value) or 0.
  int Close() {
    int error = 0;
    if (writer) {
      // Both steps run even when the flush fails, so the file is closed in any case. The earlier
      // failure wins: ENOSPC from the flush hides EIO from the close.
      const int flush_error = Flush();
      const int close_error = writer->Close();
      error = flush_error != 0 ? flush_error : close_error;
    }
    // Done after a failure too: with the pointers gone is_open is false, and a second Close does
    // nothing and gives 0. The line rules go before the reader they read through.
    writer.reset();
    unwritten.Release();
    lines.reset();
    reader.reset();
    return error;
  }
};

// A handle moved from has no file_, so it is tested first; file() would trip its assertion.
bool FileHandle::is_open() const { return file_ && file_->is_open(); }

const std::string& FileHandle::name() const { return file().name; }

bool FileHandle::IsSameFileAs(const FileHandle& other) const {
  return file().identity.IsSameRegularFile(other.file().identity);
}

void FileHandle::Close(Site site) {
  OpenFile& open_file = file();
  assert(open_file.is_open() && "file already closed");
  // The name is still there after closing, so the failure can be worded with it.
  if (const int error = open_file.Close(); error != 0) {
    throw FileFailure(open_file.name, error, site);
  }
}

OpenFile& FileHandle::file() const {
  assert(file_ && "handle moved from");
  return *file_;
}

// Called by both ReadLine overloads when no line came. With error 0 that is the end of the file,
// and the false returned here becomes ReadLine's own result.
bool InputFile::EndUnlessFailed(int error, Site site) const {
  if (error != 0) throw FileFailure(name(), error, site);
  return false;
}

void InputFile::CheckUnchangedSinceOpen(Site site) {
  OpenFile& open_file = file();
  assert(open_file.reader && "file not open for reading");
  FileStamp stamp;
  // The new stamp comes from the reader that is already open, not from looking the name up again.
  if (const int error = open_file.reader->Stamp(stamp); error != 0) {
    throw FileFailure(open_file.name, error, site);
  }
  if (stamp == open_file.stamp_at_open) return;
  throw Failure(ErrorNumber::kDeviceIoError, site,
                open_file.name + ": changed while it was read; run again");
}

const FileStamp& InputFile::StampAtOpen() const { return file().stamp_at_open; }

void OutputFile::Flush(Site site) {
  OpenFile& open_file = file();
  assert(open_file.writer && "file not open for writing");
  // The batch is dropped even on failure, so a later Close does not try the same text again.
  if (const int error = open_file.Flush(); error != 0) {
    throw FileFailure(open_file.name, error, site);
  }
}

void OutputFile::Empty(Site site) {
  OpenFile& open_file = file();
  // Text still in the batch would be written after the emptying and so survive it.
  assert(open_file.writer && open_file.unwritten.empty() && "emptied before it is written");
  if (const int error = open_file.writer->Empty(); error != 0) {
    throw FileFailure(open_file.name, error, site);
  }
  // Taken again so that later comparisons use what the writer reports after the emptying.
  open_file.identity = open_file.writer->Identity();
}

// Only a reference is kept: the file system must outlive this object, whose destructor still calls
// it.
Files::Files(FileSystem& file_system) : file_system_(file_system) {}

// Files left open keep what was written to them, as after a failure.
Files::~Files() { CloseAllAfterFailure(); }

InputFile Files::OpenForReading(std::string_view name, Site site) {
  return OpenForReading(name, name, site);
}

InputFile Files::OpenForReading(std::string_view name, std::string_view shown_name, Site site) {
  auto file = std::make_shared<OpenFile>();
  file->name = shown_name;
  // The file is looked up by `name`, while failures and FileHandle::name give `shown_name`.
  if (const int error = file_system_.OpenForReading(name, file->reader); error != 0) {
    throw FileFailure(shown_name, error, site);
  }
  return InputFor(std::move(file), site);
}

// There is no path to open here, so `name` serves for wording alone. The file is stamped and
// tracked like a named one.
InputFile Files::OpenStandardInput(std::string_view name, Site site) {
  auto file = std::make_shared<OpenFile>();
  file->name = name;
  if (const int error = file_system_.OpenStandardInput(file->reader); error != 0) {
    throw FileFailure(name, error, site);
  }
  return InputFor(std::move(file), site);
}

OutputFile Files::OpenForWriting(std::string_view name, Site site) {
  auto file = std::make_shared<OpenFile>();
  file->name = name;
  if (const int error = file_system_.OpenForWriting(name, file->writer); error != 0) {
    throw FileFailure(name, error, site);
  }
  return OutputFor(std::move(file));
}

bool Files::IsStandardOutput(const FileHandle& file) {
  // The identity of standard output is asked for at each call, not remembered.
  return file.file().identity.IsSameRegularFile(file_system_.StandardOutputIdentity());
}

std::string Files::LockRunDirectory(std::string_view in_use_name, Site site) {
  const int error = file_system_.LockRunDirectory();
  if (error == 0) return "";
  if (error == kLockedElsewhere) {
    throw Failure(ErrorNumber::kPermissionDenied, site,
                  std::string(in_use_name) + ": in use by another run");
  }
  // These results and EACCES below come back as words, so the run can go on without the lock; what
  // is left over is thrown with "." as the name of the run directory.
  if (error == ENOLCK || error == EOPNOTSUPP) return "no locks on this file system";
  if (error == EACCES) return DescribeErrno(error);
  throw FileFailure(".", error, site);
}

void Files::RemoveStaleOwnDirectories() { file_system_.RemoveStaleOwnDirectories(); }

OutputFile Files::CreateFresh(std::string_view name, Site site) {
  auto file = std::make_shared<OpenFile>();
  file->name = name;
  if (const int error = file_system_.CreateFresh(name, file->writer); error != 0) {
    throw FileFailure(name, error, site);
  }
  return OutputFor(std::move(file));
}

void Files::ClearRunDirectoryName(std::string_view name, Site site) {
  if (const int error = file_system_.ClearRunDirectoryName(name); error != 0) {
    throw FileFailure(name, error, site);
  }
}

void Files::Delete(std::string_view name, Site site) {
  if (const int error = file_system_.Delete(name); error != 0) {
    throw FileFailure(name, error, site);
  }
}

std::string Files::ReleaseOwnDirectory(Site site) {
  LeftInPrivateDirectory left;
  // false stands for the end of a run that went well; CloseAllAfterFailure passes true.
  if (const int error = file_system_.ReleaseOwnDirectory(false, left); error != 0) {
    throw FileFailure("the run's private directory", error, site);
  }
  return DescribeLeft(left);
}

void Files::EnterDirectory(std::string_view path, Site site) {
  const int error = file_system_.EnterDirectory(path);
  if (error == 0) return;
  // "No such file" would name the wrong thing.
  if (error == ENOENT) {
    throw Failure(ErrorNumber::kFileNotFound, site, std::string(path) + ": no such directory");
  }
  // A file in the way, a loop of links or an overlong name: either way there is no directory
  // by that name to run in, which is what 53 tells the operator, not a failing device.
  if (error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG) {
    throw Failure(ErrorNumber::kFileNotFound, site,
                  std::string(path) + ": " + DescribeErrno(error));
  }
  throw FileFailure(path, error, site);
}

// This reader is not put in open_files_: the calling method owns it and lets go of it on return or
// when a read throws.
std::unique_ptr<ByteReader> Files::OpenOwn(std::string_view name, Site site) {
  std::unique_ptr<ByteReader> reader;
  if (const int error = file_system_.OpenOwnForReading(name, reader); error != 0) {
    throw FileFailure(name, error, site);
  }
  return reader;
}

FileBytes Files::ReadOwnAtMost(std::string_view name, std::size_t limit, Site open_site,
                               Site read_site) {
  const std::unique_ptr<ByteReader> reader = OpenOwn(name, open_site);
  // The whole limit is allocated up front without being filled, so memory follows `limit`, not the
  // file's size; the result shows just the bytes read.
  auto content = std::make_unique_for_overwrite<char[]>(limit);
  std::size_t filled = 0;
  // A read may give fewer bytes than asked for, so the loop goes on until the limit or a count of
  // 0. With limit 10 and 7 bytes at a time it reads 7, then 3, and stops without another read.
  while (filled < limit) {
    int error = 0;
    const std::size_t count = reader->Read(content.get() + filled, limit - filled, error);
    if (error != 0) throw FileFailure(name, error, read_site);
    if (count == 0) break;
    filled += count;
  }
  return FileBytes(std::move(content), filled);
}

void Files::ReadOwnInBlocks(std::string_view name, std::size_t limit,
                            const std::function<void(std::string_view)>& take, Site open_site,
                            Site read_site) {
  const std::unique_ptr<ByteReader> reader = OpenOwn(name, open_site);
  // A limit of 3 needs a block of 3 bytes, not a full one.
  const std::size_t block_size = std::min(limit, kOwnReadBlockSize);
  const auto block = std::make_unique_for_overwrite<char[]>(block_size);
  std::size_t left = limit;
  while (left > 0) {
    int error = 0;
    const std::size_t count = reader->Read(block.get(), std::min(left, block_size), error);
    if (error != 0) throw FileFailure(name, error, read_site);
    if (count == 0) break;
    // The next read overwrites the block, so `take` has to copy what it wants to keep.
    take(std::string_view(block.get(), count));
    left -= count;
  }
}

ClosedAfterFailure Files::CloseAllAfterFailure() noexcept {
  ClosedAfterFailure closed;
  // Without memory the trap has no words for what it could not do either.
  for (const std::shared_ptr<OpenFile>& file : open_files_) {
    // A file that its handle already closed gives 0 here and is not reported.
    if (const int error = file->Close(); error != 0) {
      try {
        closed.unclosed.push_back({file->name, error});
      } catch (const std::bad_alloc&) {
      }
    }
  }
  // Handles that still exist see their files closed through the shared OpenFile, and a second call
  // finds no file to close.
  open_files_.clear();
  try {
    // Comes after the closing, so that the temporary files have their last text before they are
    // moved.
    LeftInPrivateDirectory left;
    (void)file_system_.ReleaseOwnDirectory(true, left);
    closed.left_behind = DescribeLeft(left);
  } catch (const std::bad_alloc&) {
  }
  return closed;
}

InputFile Files::InputFor(std::shared_ptr<OpenFile> file, Site site) {
  file->identity = file->reader->Identity();
  // A failure here comes before Track, so the file never enters the list and goes with its last
  // pointer.
  if (const int error = file->reader->Stamp(file->stamp_at_open); error != 0) {
    throw FileFailure(file->name, error, site);
  }
  LineReader& lines = file->lines.emplace(*file->reader);
  return InputFile(Track(std::move(file)), lines);
}

OutputFile Files::OutputFor(std::shared_ptr<OpenFile> file) {
  file->identity = file->writer->Identity();
  file->unwritten.Allocate();
  // Taken before the call: inside it, std::move might empty `file` before the batch is looked up,
  // as the order of arguments is not fixed.
  WriteBatch& unwritten = file->unwritten;
  return OutputFile(Track(std::move(file)), unwritten);
}

// Files closed by their handles are forgotten here, so that the list holds a few files at most.
std::shared_ptr<OpenFile> Files::Track(std::shared_ptr<OpenFile> file) {
  std::erase_if(open_files_,
                [](const std::shared_ptr<OpenFile>& known) { return !known->is_open(); });
  // One share stays in the list and one goes to the handle; the list's share keeps the file open
  // when the handle is dropped.
  open_files_.push_back(file);
  return file;
}

}  // namespace net_tree
