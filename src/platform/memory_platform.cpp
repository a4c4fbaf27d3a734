/*
 * Keeps files as entries of a map from name to content and plays a shell that knows a single sort
 * command, so that code using the reader, writer and runner interfaces works without a disk.
 * Opening a file copies its content into the reader, while a writer goes back to the map by name
 * at each Write. Run opens and creates its files through the same calls as other users, so
 * injected errors and write faults reach the sort too and come out as a Failure with an exit
 * status. A writer refers to its file system, which must outlive it.
 */
#include "platform/memory_platform.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace net_tree {

namespace {

// Run compares the whole text and does not parse it, so the two file names below must stay the
// same as those in the command.
constexpr std::string_view kSortCommand = "sort < net_tree.tm1 > net_tree.tm2";
constexpr std::string_view kSortInput = "net_tree.tm1";
constexpr std::string_view kSortOutput = "net_tree.tm2";

class MemoryReader : public ByteReader {
 public:
  explicit MemoryReader(std::string content) : content_(std::move(content)) {}

  std::size_t Read(char* buffer, std::size_t size, int& /*error*/) override {
    // At the end of the content this is 0, which callers take as the end of the file; `error`
    // stays as it was.
    const std::size_t count = std::min(size, content_.size() - position_);
    std::copy_n(content_.data() + position_, count, buffer);
    position_ += count;
    return count;
  }

 private:
  std::string content_;
  std::size_t position_ = 0;
};

class MemoryWriter : public ByteWriter {
 public:
  MemoryWriter(MemoryFileSystem& file_system, std::string name)
      : file_system_(file_system), name_(std::move(name)) {}

  int Write(const char* data, std::size_t size) override {
    // Looked up anew at each call: a file deleted while its writer is open comes back as a new,
    // empty entry.
    std::string& content = file_system_.files[name_];
    const auto fault = file_system_.write_faults.find(name_);
    // The limit is for the size of the whole file, not of one write: with limit 5 and 3 bytes
    // present, 2 more fit and a sixth byte fails.
    if (fault == file_system_.write_faults.end() || content.size() + size <= fault->second.limit) {
      content.append(data, size);
      return 0;
    }
    // Like a full disk: what still fits is written, then the write fails.
    const std::size_t room =
        fault->second.limit > content.size() ? fault->second.limit - content.size() : 0;
    // The fault stays in the map, so later writes that do not fit fail as well.
    content.append(data, room);
    return fault->second.error;
  }

  int Close() override { return 0; }

 private:
  MemoryFileSystem& file_system_;
  std::string name_;
};

// Returns the injected errno value for `name` and forgets it, or 0.
int TakeInjectedError(std::map<std::string, int, std::less<>>& errors, std::string_view name) {
  const auto injected = errors.find(name);
  if (injected == errors.end()) return 0;
  // Copied before the erase, which invalidates the iterator.
  const int error = injected->second;
  errors.erase(injected);
  return error;
}

// Lines as the sort command sees them: pieces ended by "\n", the last one possibly without.
std::vector<std::string> SplitIntoLines(std::string_view content) {
  std::vector<std::string> lines;
  // A final "\n" leaves nothing behind it and so gives no extra empty line: "b\n\na\n" becomes
  // "b", "" and "a".
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    if (end == std::string_view::npos) {
      lines.emplace_back(content);
      break;
    }
    lines.emplace_back(content.substr(0, end));
    content.remove_prefix(end + 1);
  }
  return lines;
}

// Plain byte order, bytes taken as unsigned so that 0x80 and up sort after ASCII.
bool ByteOrderLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

std::string ReadAll(ByteReader& reader) {
  std::string content;
  std::array<char, 4096> buffer;
  int error = 0;
  while (const std::size_t count = reader.Read(buffer.data(), buffer.size(), error)) {
    content.append(buffer.data(), count);
  }
  return content;
}

}  // namespace

int MemoryFileSystem::OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) {
  // Comes before the lookup, so an injected error is reported even for a name that has no file.
  if (const int error = TakeInjectedError(open_errors, name); error != 0) return error;
  const auto file = files.find(name);
  if (file == files.end()) return ENOENT;
  reader = std::make_unique<MemoryReader>(file->second);
  return 0;
}

int MemoryFileSystem::CreateForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) {
  if (const int error = TakeInjectedError(create_errors, name); error != 0) return error;
  // The file exists, empty, from here on, even if nothing is written; an injected error above
  // leaves the old content alone.
  files[std::string(name)].clear();
  created.emplace_back(name);
  writer = std::make_unique<MemoryWriter>(*this, std::string(name));
  return 0;
}

int MemoryFileSystem::Delete(std::string_view name) {
  if (const int error = TakeInjectedError(delete_errors, name); error != 0) return error;
  const auto file = files.find(name);
  if (file == files.end()) return ENOENT;
  files.erase(file);
  deleted.emplace_back(name);
  return 0;
}

void FakeCommandRunner::Run(std::string_view command_line, Site site) {
  // Noted before anything can fail, so failed commands are listed too.
  commands_ran.emplace_back(command_line);
  const auto exited_with = [&](int status) {
    return Failure(ErrorNumber::kCommandFailed, site,
                   std::string(command_line) + ": exited with status " + std::to_string(status));
  };
  if (fail) throw exited_with(1);
  // The shell's answer to a command it does not know.
  if (command_line != kSortCommand) throw exited_with(127);

  // The shell opens the input before it creates the output; either failing ends with status 2,
  // as does a sort that cannot write.
  std::unique_ptr<ByteReader> input;
  if (file_system_.OpenForReading(kSortInput, input) != 0) throw exited_with(2);
  std::vector<std::string> lines = SplitIntoLines(ReadAll(*input));
  std::unique_ptr<ByteWriter> output;
  if (file_system_.CreateForWriting(kSortOutput, output) != 0) throw exited_with(2);
  // Lines that compare equal are the same bytes, so an unstable sort gives the same output.
  std::sort(lines.begin(), lines.end(), ByteOrderLess);
  std::string sorted;
  // The last line gets a "\n" even if it had none: "b\na" becomes "a\nb\n".
  for (const std::string& line : lines) sorted.append(line).push_back('\n');
  if (output->Write(sorted.data(), sorted.size()) != 0) throw exited_with(2);
  if (output->Close() != 0) throw exited_with(2);
}

}  // namespace net_tree
