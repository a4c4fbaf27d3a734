/*
 * Stands in for the disk and the shell in tests, with maps and vectors that the test fills and
 * inspects. Opening a named file first looks for an injected error, then hands out a reader or
 * writer that keeps a reference to the file system, which must therefore outlive it. A reader
 * works on its own copy of the content, while a writer changes the shared map at once. A command
 * is looked up and recorded when started, but its behaviour runs only in Wait, which turns a
 * status other than 0 into a Failure.
 */
#include "platform/testing/memory_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/interruption.h"

namespace net_tree {

namespace {

// Reads the content that the file had at the open, unless a change during the read is set for
// it: that becomes the content after the first read. The times of the status change and, unless
// it is set back, of the modification are the count of such changes.
class MemoryReader : public ByteReader {
 public:
  // The name must already be in `files`, since at() throws otherwise; both opens check this first.
  // content_ is built from name_, so name_ has to stay declared before it.
  MemoryReader(MemoryFileSystem& file_system, std::string name, FileIdentity identity)
      : file_system_(file_system),
        name_(std::move(name)),
        content_(file_system.files.at(name_)),
        identity_(identity) {}

  std::size_t Read(char* buffer, std::size_t size, int& /*error*/) override {
    const std::size_t count = std::min(size, content_.size() - position_);
    std::copy_n(content_.data() + position_, count, buffer);
    position_ += count;
    TakeChangeDuringRead();
    return count;
  }

  FileIdentity Identity() const override { return identity_; }
  int Stamp(FileStamp& stamp) override {
    // With a set time of 100 and one change during a read, the modification time becomes 101 and
    // the status change 1. If the time is set back it stays 100, and only the status change tells
    // of the rewrite.
    const bool set_back = file_system_.modification_time_set_back.contains(name_);
    const auto modified = file_system_.modified_seconds.find(name_);
    const std::int64_t base =
        modified == file_system_.modified_seconds.end() ? 0 : modified->second;
    stamp = {static_cast<std::int64_t>(content_.size()), base + (set_back ? 0 : changes_), 0,
             changes_, 0};
    return 0;
  }

 private:
  // Runs after the bytes are copied out, so the read that triggers the change still returns old
  // content. The entry is erased, so a change happens once, for the first reader of that file to
  // read.
  void TakeChangeDuringRead() {
    const auto change = file_system_.changes_during_read.find(name_);
    if (change == file_system_.changes_during_read.end()) return;
    content_ = std::move(change->second);
    file_system_.changes_during_read.erase(change);
    file_system_.files[name_] = content_;
    // The new content may be shorter than what was already read: after 10 bytes, a change to 4
    // bytes moves the position to 4 and the next read gives 0. Without this the subtraction in
    // Read would wrap around.
    position_ = std::min(position_, content_.size());
    ++changes_;
  }

  MemoryFileSystem& file_system_;
  std::string name_;
  std::string content_;
  std::size_t position_ = 0;
  FileIdentity identity_;
  std::int64_t changes_ = 0;
};

class MemoryWriter : public ByteWriter {
 public:
  MemoryWriter(MemoryFileSystem& file_system, std::string name)
      : file_system_(file_system), name_(std::move(name)) {}

  int Write(const char* data, std::size_t size) override {
    std::string& content = file_system_.files[name_];
    const auto fault = file_system_.write_faults.find(name_);
    // Reaching the limit exactly is still allowed: with limit 5, "abc" and then "de" succeed, and
    // one more byte fails. The fault is not consumed, so later writes that do not fit fail as
    // well.
    if (fault == file_system_.write_faults.end() || content.size() + size <= fault->second.limit) {
      content.append(data, size);
      return 0;
    }
    // Like a full disk: what still fits is written, then the write fails.
    const std::size_t room =
        fault->second.limit > content.size() ? fault->second.limit - content.size() : 0;
    content.append(data, room);
    return fault->second.error;
  }

  int Empty() override {
    file_system_.files[name_].clear();
    return 0;
  }

  int Close() override;

  FileIdentity Identity() const override { return file_system_.IdentityOf(name_); }

 private:
  MemoryFileSystem& file_system_;
  std::string name_;
};

// Where a name leads through its links; a loop of links ends where it closes.
std::string Resolve(const MemoryFileSystem& file_system, std::string_view name) {
  std::string target(name);
  // One step more than there are links lets the longest chain reach its end and still stops a
  // loop. With a to b and b to c, two steps lead to c and the third lookup finds no link.
  for (std::size_t hops = 0; hops <= file_system.links.size(); ++hops) {
    const auto link = file_system.links.find(target);
    if (link == file_system.links.end()) break;
    target = link->second;
  }
  return target;
}

// Returns the injected errno value for `name` and forgets it, or 0.
int TakeInjectedError(std::map<std::string, int, std::less<>>& errors, std::string_view name) {
  const auto injected = errors.find(name);
  if (injected == errors.end()) return 0;
  const int error = injected->second;
  errors.erase(injected);
  return error;
}

// A command of the in-memory shell: it does its work when it is waited for.
class MemoryRunningCommand : public RunningCommand {
 public:
  MemoryRunningCommand(std::string command_line, Site site,
                       MemoryCommandRunner::Behaviour behaviour, std::string error_line)
      : command_line_(std::move(command_line)),
        site_(site),
        behaviour_(std::move(behaviour)),
        error_line_(std::move(error_line)) {}

  std::string Wait() override {
    // The shell's answer to a command it does not know.
    const int status = behaviour_ ? behaviour_() : 127;
    // Checked after the behaviour, so a signal noted while it ran is seen, and before the status,
    // so an interruption wins over a failed command.
    ThrowIfInterrupted();
    if (status == 0) return error_line_;
    throw Failure(ErrorNumber::kCommandFailed, site_,
                  CommandFailureReason(
                      command_line_, "exited with status " + std::to_string(status), error_line_));
  }

 private:
  std::string command_line_;
  Site site_;
  MemoryCommandRunner::Behaviour behaviour_;
  std::string error_line_;
};

// Defined down here because it needs TakeInjectedError. The writes are in the map already, so a
// failing Close takes nothing back.
int MemoryWriter::Close() { return TakeInjectedError(file_system_.close_errors, name_); }

// Reads a copy of what standard input held at the open; no file on disk, so no stamp changes.
class StandardInputReader : public ByteReader {
 public:
  explicit StandardInputReader(std::string content) : content_(std::move(content)) {}

  std::size_t Read(char* buffer, std::size_t size, int& /*error*/) override {
    const std::size_t count = std::min(size, content_.size() - position_);
    std::copy_n(content_.data() + position_, count, buffer);
    position_ += count;
    return count;
  }
  int Stamp(FileStamp& stamp) override {
    stamp = {};
    return 0;
  }

 private:
  std::string content_;
  std::size_t position_ = 0;
};

}  // namespace

FileIdentity MemoryFileSystem::IdentityOf(std::string_view name) const {
  const std::string target = Resolve(*this, name);
  if (!files.contains(target)) return {};
  // The identity comes from the resolved name and not from the content, so a file and a link to it
  // compare equal, and a file deleted and made again keeps its identity.
  return {0, std::hash<std::string>()(target), true};
}

int MemoryFileSystem::OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) {
  // Comes before the lookup, so that an error can be injected even for a name that does not exist.
  if (const int error = TakeInjectedError(open_errors, name); error != 0) return error;
  const std::string target = Resolve(*this, name);
  if (not_regular.contains(target)) return kNotARegularFile;
  if (!files.contains(target)) return ENOENT;
  reader = std::make_unique<MemoryReader>(*this, target, IdentityOf(target));
  return 0;
}

int MemoryFileSystem::OpenStandardInput(std::unique_ptr<ByteReader>& reader) {
  reader = std::make_unique<StandardInputReader>(standard_input);
  return 0;
}

int MemoryFileSystem::OpenForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) {
  if (const int error = TakeInjectedError(create_errors, name); error != 0) return error;
  std::string target = Resolve(*this, name);
  // Makes an empty file if there is none, also at the end of a dangling link, and keeps existing
  // content; emptying is a separate call on the writer.
  files[target];
  created.emplace_back(name);
  writer = std::make_unique<MemoryWriter>(*this, std::move(target));
  return 0;
}

FileIdentity MemoryFileSystem::StandardOutputIdentity() {
  if (standard_output.empty()) return {};
  return IdentityOf(standard_output);
}

int MemoryFileSystem::LockRunDirectory() {
  run_directory_locked = lock_result == 0;
  return lock_result;
}

void MemoryFileSystem::RemoveStaleOwnDirectories() { stale_own_directories.clear(); }

int MemoryFileSystem::CreateFresh(std::string_view name, std::unique_ptr<ByteWriter>& writer) {
  if (const int error = TakeInjectedError(create_errors, name); error != 0) return error;
  // Set only past the injected error, so a failed creation does not bring the directory into
  // being.
  own_directory_exists = true;
  std::string own(name);
  // The link itself is replaced and the file it points to stays untouched, whereas OpenForWriting
  // would write through it.
  links.erase(own);
  not_regular.erase(own);
  files[own].clear();
  created.push_back(own);
  writer = std::make_unique<MemoryWriter>(*this, std::move(own));
  return 0;
}

// Succeeds when there is nothing by that name, where Delete gives ENOENT, and does not add to
// `deleted`.
int MemoryFileSystem::ClearRunDirectoryName(std::string_view name) {
  if (const int error = TakeInjectedError(create_errors, name); error != 0) return error;
  const std::string own(name);
  links.erase(own);
  not_regular.erase(own);
  files.erase(own);
  return 0;
}

int MemoryFileSystem::OpenOwnForReading(std::string_view name,
                                        std::unique_ptr<ByteReader>& reader) {
  if (const int error = TakeInjectedError(open_errors, name); error != 0) return error;
  // Tested first, so a link is refused whether or not its target exists.
  if (links.contains(name)) return ELOOP;
  if (not_regular.contains(name)) return kNotARegularFile;
  if (!files.contains(name)) return ENOENT;
  reader = std::make_unique<MemoryReader>(*this, std::string(name), IdentityOf(name));
  return 0;
}

int MemoryFileSystem::Delete(std::string_view name) {
  if (const int error = TakeInjectedError(delete_errors, name); error != 0) return error;
  const std::string own(name);
  // The sum makes all three erasures run; a chain of || would stop at the first that found
  // something.
  if (links.erase(own) + not_regular.erase(own) + files.erase(own) == 0) return ENOENT;
  deleted.push_back(own);
  return 0;
}

int MemoryFileSystem::ReleaseOwnDirectory(bool move_back, LeftInPrivateDirectory& left) {
  releases.push_back(move_back);
  // `left` is untouched when no directory was made or nothing is to be reported. The files stay in
  // the map in either case.
  if (own_directory_exists && !left_behind.empty()) left = left_behind;
  own_directory_exists = false;
  return 0;
}

int MemoryFileSystem::EnterDirectory(std::string_view path) {
  if (const int error = TakeInjectedError(directory_errors, path); error != 0) return error;
  entered.emplace_back(path);
  return 0;
}

void MemoryCommandRunner::Define(std::string_view command_line, Behaviour behaviour) {
  behaviours_.insert_or_assign(std::string(command_line), std::move(behaviour));
}

std::unique_ptr<RunningCommand> MemoryCommandRunner::Start(std::string_view command_line,
                                                           std::uint64_t file_size_limit,
                                                           Site site) {
  // Recorded before the lookup, so unknown commands are listed too, and together with the limit,
  // so that equal indexes in both vectors belong to the same command. The limit is not enforced
  // here.
  commands_ran.emplace_back(command_line);
  file_size_limits.push_back(file_size_limit);
  const auto behaviour = behaviours_.find(command_line);
  const auto error_line = error_lines.find(command_line);
  // The behaviour and error line are copied now; a later Define does not alter a command already
  // started. An unknown command gets an empty behaviour, which Wait answers with 127.
  return std::make_unique<MemoryRunningCommand>(
      std::string(command_line), site, behaviour == behaviours_.end() ? nullptr : behaviour->second,
      error_line == error_lines.end() ? std::string() : error_line->second);
}

}  // namespace net_tree
