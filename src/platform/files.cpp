#include "platform/files.h"

#include <cassert>
#include <optional>
#include <utility>

namespace net_tree {

namespace {

constexpr std::size_t kFlushThreshold = 64 * 1024;
constexpr std::size_t kBatchSlack = 512;
constexpr std::string_view kLineEnd = "\r\n";

std::size_t SlotIndex(Slot slot) { return static_cast<std::size_t>(slot) - 1; }

Failure FileFailure(std::string_view name, int errno_value, Site site) {
  return Failure(ErrorNumberForErrno(errno_value), site,
                 std::string(name) + ": " + DescribeErrno(errno_value));
}

}  // namespace

struct Files::OpenFile {
  std::string name;
  // Reading: the reader and the line rules over it.
  std::unique_ptr<ByteReader> reader;
  std::optional<LineReader> lines;
  // Writing: the writer and the text not yet handed to it.
  std::unique_ptr<ByteWriter> writer;
  std::string unwritten;

  // Keeps `text` for the writer, handing it on once enough has gathered.
  void Append(std::string_view text, Site site) {
    unwritten.append(text);
    if (unwritten.size() < kFlushThreshold) return;
    if (const int error = Flush(); error != 0) throw FileFailure(name, error, site);
  }

  // Hands the unwritten text to the writer; the text is dropped either way, so that a
  // failed write is not repeated. Returns 0 or the errno value.
  int Flush() {
    if (unwritten.empty()) return 0;
    const int error = writer->Write(unwritten.data(), unwritten.size());
    unwritten.clear();
    return error;
  }
};

Files::Files(FileSystem& file_system) : file_system_(file_system) {}

// Files left open keep what was written to them, as after a failure.
Files::~Files() { CloseAllAfterFailure(); }

void Files::OpenForReading(Slot slot, std::string_view name, Site site) {
  assert(!slots_[SlotIndex(slot)] && "slot already in use");
  auto file = std::make_unique<OpenFile>();
  file->name = name;
  if (const int error = file_system_.OpenForReading(name, file->reader); error != 0) {
    throw FileFailure(name, error, site);
  }
  file->lines.emplace(*file->reader);
  slots_[SlotIndex(slot)] = std::move(file);
}

void Files::CreateForWriting(Slot slot, std::string_view name, Site site) {
  assert(!slots_[SlotIndex(slot)] && "slot already in use");
  auto file = std::make_unique<OpenFile>();
  file->name = name;
  if (const int error = file_system_.CreateForWriting(name, file->writer); error != 0) {
    throw FileFailure(name, error, site);
  }
  // Room for a whole batch and the line that completes it, so that gathering copies nothing.
  file->unwritten.reserve(kFlushThreshold + kBatchSlack);
  slots_[SlotIndex(slot)] = std::move(file);
}

std::string Files::ReadLine(Slot slot, Site site) {
  std::string line;
  ReadLineInto(slot, line, site);
  return line;
}

void Files::ReadLineInto(Slot slot, std::string& line, Site site) {
  if (ReadLineIfAny(slot, line, site)) return;
  const OpenFile& file = Open(slot);
  std::string reason = file.name + ": read past the end of the file";
  // The commonest cause: a file saved with LF line ends, which reads as one long line.
  if (file.lines->HasLineFeedEndsOnly()) {
    reason += "; this file has LF line ends only, and lines must end in CR or CR LF";
  }
  throw Failure(ErrorNumber::kInputPastEnd, site, std::move(reason));
}

bool Files::ReadLineIfAny(Slot slot, std::string& line, Site site) {
  OpenFile& file = Open(slot);
  assert(file.lines && "slot not open for reading");
  int error = 0;
  if (file.lines->NextInto(line, error)) return true;
  if (error != 0) throw FileFailure(file.name, error, site);
  return false;
}

bool Files::AtEnd(Slot slot, Site site) {
  OpenFile& file = Open(slot);
  assert(file.lines && "slot not open for reading");
  int error = 0;
  const bool at_end = file.lines->AtEnd(error);
  if (error != 0) throw FileFailure(file.name, error, site);
  return at_end;
}

void Files::Write(Slot slot, std::string_view text, Site site) {
  OpenFile& file = Open(slot);
  assert(file.writer && "slot not open for writing");
  file.Append(text, site);
}

void Files::EndLine(Slot slot, Site site) { Write(slot, kLineEnd, site); }

void Files::WriteLine(Slot slot, std::string_view text, Site site) {
  OpenFile& file = Open(slot);
  assert(file.writer && "slot not open for writing");
  // The text and its line end are handed on apart, as by Write and EndLine.
  file.Append(text, site);
  file.Append(kLineEnd, site);
}

void Files::Close(Slot slot, Site site) {
  // The slot is free afterwards even when closing fails.
  std::unique_ptr<OpenFile> file = std::move(slots_[SlotIndex(slot)]);
  assert(file && "slot not open");
  if (!file->writer) return;
  const int flush_error = file->Flush();
  const int close_error = file->writer->Close();
  if (flush_error != 0) throw FileFailure(file->name, flush_error, site);
  if (close_error != 0) throw FileFailure(file->name, close_error, site);
}

void Files::Delete(std::string_view name, Site site) {
  if (const int error = file_system_.Delete(name); error != 0) {
    throw FileFailure(name, error, site);
  }
}

void Files::CloseAllAfterFailure() noexcept {
  for (std::unique_ptr<OpenFile>& file : slots_) {
    if (file && file->writer) {
      (void)file->Flush();
      (void)file->writer->Close();
    }
    file.reset();
  }
}

Files::OpenFile& Files::Open(Slot slot) {
  const std::unique_ptr<OpenFile>& file = slots_[SlotIndex(slot)];
  assert(file && "slot not open");
  return *file;
}

}  // namespace net_tree
