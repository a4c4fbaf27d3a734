#include "platform/files.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <optional>
#include <utility>

#include "platform/line_reader.h"

namespace net_tree {

namespace {

constexpr std::size_t kFlushThreshold = std::size_t{64} * 1024;
constexpr std::size_t kBatchSlack = 512;
constexpr std::string_view kLineEnd = "\r\n";

// `error` is an errno value or kNotARegularFile.
Failure FileFailure(std::string_view name, int error, Site site) {
  if (error == kNotARegularFile) {
    return Failure(ErrorNumber::kPermissionDenied, site,
                   std::string(name) + ": not a regular file");
  }
  return Failure(ErrorNumberForErrno(error), site, std::string(name) + ": " + DescribeErrno(error));
}

}  // namespace

struct OpenFile {
  std::string name;
  // Reading: the reader and the line rules over it.
  std::unique_ptr<ByteReader> reader;
  std::optional<LineReader> lines;
  // Writing: the writer and the text not yet handed to it.
  std::unique_ptr<ByteWriter> writer;
  std::string unwritten;

  bool is_open() const { return reader || writer; }

  // Keeps `text` for the writer, handing it on once enough has gathered.
  void Append(std::string_view text, Site site) {
    assert(writer && "file not open for writing");
    unwritten.append(text);
    if (unwritten.size() < kFlushThreshold) return;
    if (const int error = Flush(); error != 0) throw FileFailure(name, error, site);
  }

  // A line and its end, each handed on as Append hands on text.
  void AppendLine(std::string_view text, Site site) {
    Append(text, site);
    Append(kLineEnd, site);
  }

  // Hands the unwritten text to the writer; the text is dropped either way, so that a
  // failed write is not repeated. Returns 0 or the errno value.
  int Flush() {
    if (unwritten.empty()) return 0;
    const int error = writer->Write(unwritten.data(), unwritten.size());
    unwritten.clear();
    return error;
  }

  // Closes the file and lets go of its buffers; gives the first failure (an errno value) or 0.
  int Close() {
    int error = 0;
    if (writer) {
      const int flush_error = Flush();
      const int close_error = writer->Close();
      error = flush_error != 0 ? flush_error : close_error;
    }
    writer.reset();
    std::string().swap(unwritten);
    lines.reset();
    reader.reset();
    return error;
  }
};

bool FileHandle::is_open() const { return file_ && file_->is_open(); }

const std::string& FileHandle::name() const { return file().name; }

void FileHandle::Close(Site site) {
  OpenFile& open_file = file();
  assert(open_file.is_open() && "file already closed");
  if (const int error = open_file.Close(); error != 0) {
    throw FileFailure(open_file.name, error, site);
  }
}

OpenFile& FileHandle::file() const {
  assert(file_ && "handle moved from");
  return *file_;
}

bool InputFile::ReadLine(std::string& line, Site site) {
  OpenFile& open_file = file();
  assert(open_file.lines && "file not open for reading");
  int error = 0;
  if (open_file.lines->NextInto(line, error)) return true;
  if (error != 0) throw FileFailure(open_file.name, error, site);
  return false;
}

bool InputFile::AtEnd(Site site) {
  OpenFile& open_file = file();
  assert(open_file.lines && "file not open for reading");
  int error = 0;
  const bool at_end = open_file.lines->AtEnd(error);
  if (error != 0) throw FileFailure(open_file.name, error, site);
  return at_end;
}

bool InputFile::HasLineFeedEndsOnly() const {
  const OpenFile& open_file = file();
  assert(open_file.lines && "file not open for reading");
  return open_file.lines->HasLineFeedEndsOnly();
}

void OutputFile::Write(std::string_view text, Site site) { file().Append(text, site); }

void OutputFile::EndLine(Site site) { file().Append(kLineEnd, site); }

void OutputFile::WriteLine(std::string_view text, Site site) { file().AppendLine(text, site); }

Files::Files(FileSystem& file_system) : file_system_(file_system) {}

// Files left open keep what was written to them, as after a failure.
Files::~Files() { CloseAllAfterFailure(); }

InputFile Files::OpenForReading(std::string_view name, Site site) {
  auto file = std::make_shared<OpenFile>();
  file->name = name;
  if (const int error = file_system_.OpenForReading(name, file->reader); error != 0) {
    throw FileFailure(name, error, site);
  }
  file->lines.emplace(*file->reader);
  return InputFile(Track(std::move(file)));
}

OutputFile Files::CreateForWriting(std::string_view name, Site site, Site lock_site) {
  auto file = std::make_shared<OpenFile>();
  file->name = name;
  const int error = file_system_.CreateForWriting(name, file->writer);
  if (error == kLockedElsewhere) {
    throw Failure(ErrorNumber::kPermissionDenied, lock_site,
                  std::string(name) + ": in use by another run");
  }
  if (error != 0) throw FileFailure(name, error, site);
  return OutputFor(std::move(file));
}

OutputFile Files::CreateFresh(std::string_view name, Site site) {
  auto file = std::make_shared<OpenFile>();
  file->name = name;
  if (const int error = file_system_.CreateFresh(name, file->writer); error != 0) {
    throw FileFailure(name, error, site);
  }
  return OutputFor(std::move(file));
}

void Files::Delete(std::string_view name, Site site) {
  if (const int error = file_system_.Delete(name); error != 0) {
    throw FileFailure(name, error, site);
  }
}

void Files::EnterDirectory(std::string_view path, Site site) {
  const int error = file_system_.EnterDirectory(path);
  if (error == 0) return;
  // "No such file" would name the wrong thing.
  if (error == ENOENT) {
    throw Failure(ErrorNumberForErrno(error), site, std::string(path) + ": no such directory");
  }
  throw FileFailure(path, error, site);
}

std::string Files::ReadAtMost(std::string_view name, std::size_t limit, Site open_site,
                              Site read_site) {
  std::unique_ptr<ByteReader> reader;
  if (const int error = file_system_.OpenForReading(name, reader); error != 0) {
    throw FileFailure(name, error, open_site);
  }
  std::string content(limit, '\0');
  std::size_t filled = 0;
  while (filled < limit) {
    int error = 0;
    const std::size_t count = reader->Read(content.data() + filled, limit - filled, error);
    if (error != 0) throw FileFailure(name, error, read_site);
    if (count == 0) break;
    filled += count;
  }
  content.resize(filled);
  return content;
}

void Files::CloseAllAfterFailure() noexcept {
  for (const std::shared_ptr<OpenFile>& file : open_files_) (void)file->Close();
  open_files_.clear();
}

OutputFile Files::OutputFor(std::shared_ptr<OpenFile> file) {
  // Room for a whole batch and the line that completes it, so that gathering copies nothing.
  file->unwritten.reserve(kFlushThreshold + kBatchSlack);
  return OutputFile(Track(std::move(file)));
}

// Files closed by their handles are forgotten here, so that the list holds a few files at most.
std::shared_ptr<OpenFile> Files::Track(std::shared_ptr<OpenFile> file) {
  std::erase_if(open_files_,
                [](const std::shared_ptr<OpenFile>& known) { return !known->is_open(); });
  open_files_.push_back(file);
  return file;
}

}  // namespace net_tree
