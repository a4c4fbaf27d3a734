// In-memory test doubles of the platform: a console that records, a byte sink into a string, a
// file set in a map that can be told to fail, and a command runner whose commands do what their
// user defines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/command_runner.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace net_tree {

/// Records console output as CP437 text, "\n" for every EndLine, without wrapping.
class MemoryConsole : public Console {
 public:
  void Clear() override { ++clear_count; }
  void Write(std::string_view piece) override {
    (sent_to_error_stream ? error_stream : text).append(piece);
  }
  void EndLine() override { (sent_to_error_stream ? error_stream : text).push_back('\n'); }
  void Flush() override { ++flush_count; }
  void WriteErrorStream(std::string_view line) override {
    error_stream.append(line);
    error_stream.push_back('\n');
  }

  void SendToErrorStream() override { sent_to_error_stream = true; }

  std::string text;
  std::string error_stream;
  bool sent_to_error_stream = false;
  int clear_count = 0;
  int flush_count = 0;
};

/// Files held in a map by name, with symbolic links, files of other kinds and the run
/// directory's lock as far as the program meets them. The temporary files of the run's own
/// directory share the map under their plain names: what a run leaves is the same either way,
/// and keeping other users' names apart is the real file system's part. Failures are injected
/// by errno value per file name.
class MemoryFileSystem : public FileSystem {
 public:
  int OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
  /// Reads `standard_input`.
  int OpenStandardInput(std::unique_ptr<ByteReader>& reader) override;
  int OpenForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) override;
  FileIdentity StandardOutputIdentity() override;
  int LockRunDirectory() override;
  void RemoveStaleOwnDirectories() override;
  int CreateFresh(std::string_view name, std::unique_ptr<ByteWriter>& writer) override;
  int ClearRunDirectoryName(std::string_view name) override;
  int OpenOwnForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
  int Delete(std::string_view name) override;
  /// Gives what `left_behind` says was left.
  int ReleaseOwnDirectory(bool move_back, LeftInPrivateDirectory& left) override;
  /// Records the directory; the files stay the same map.
  int EnterDirectory(std::string_view path) override;

  /// A regular file, a link or a file of another kind by that name.
  bool Exists(std::string_view name) const {
    return files.contains(name) || links.contains(name) || not_regular.contains(name);
  }
  /// The identity of the regular file that `name` leads to, or none.
  FileIdentity IdentityOf(std::string_view name) const;

  /// Regular file contents by name; a write lands in the map as it is made.
  std::map<std::string, std::string, std::less<>> files;
  /// Symbolic links: name to the name they point to, which need not exist. Reading and
  /// OpenForWriting follow them; CreateFresh, OpenOwnForReading and Delete do not.
  std::map<std::string, std::string, std::less<>> links;
  /// What the program's standard input holds.
  std::string standard_input;
  /// Names of a FIFO, a device or a socket: they hold no content and are not read.
  std::set<std::string, std::less<>> not_regular;
  /// The name that standard output leads to (through links); empty when it is no file here.
  std::string standard_output;
  /// What LockRunDirectory gives: 0, kLockedElsewhere or an errno value such as ENOLCK.
  int lock_result = 0;
  /// True once the run holds the run directory's lock.
  bool run_directory_locked = false;
  /// Own directories that killed runs left behind, by name; RemoveStaleOwnDirectories empties it.
  std::set<std::string, std::less<>> stale_own_directories;
  /// True from the first CreateFresh to ReleaseOwnDirectory.
  bool own_directory_exists = false;
  /// What ReleaseOwnDirectory finds it must leave in the private directory.
  LeftInPrivateDirectory left_behind;
  /// The move_back of each ReleaseOwnDirectory, in order.
  std::vector<bool> releases;
  /// errno values returned by the next OpenForReading or OpenOwnForReading / OpenForWriting or
  /// CreateFresh / Delete of a name.
  std::map<std::string, int, std::less<>> open_errors;
  std::map<std::string, int, std::less<>> create_errors;
  std::map<std::string, int, std::less<>> delete_errors;
  /// errno values returned by the next EnterDirectory of a path.
  std::map<std::string, int, std::less<>> directory_errors;
  /// A write to the named file fails with `error` once the file would grow past `limit` bytes.
  struct WriteFault {
    std::size_t limit = 0;
    int error = 0;
  };
  std::map<std::string, WriteFault, std::less<>> write_faults;
  /// errno values of the next Close of a writer of the named file.
  std::map<std::string, int, std::less<>> close_errors;
  /// Content that a file takes on right after the first read of a reader opened on it, as when
  /// another process rewrites it or appends to it while it is read: that reader goes on in the
  /// new content from where it was, and its stamp shows the change.
  std::map<std::string, std::string, std::less<>> changes_during_read;
  /// The modification time of a file, in seconds since 1970, which a change during a read
  /// moves on by one; 0 for a file not named here.
  std::map<std::string, std::int64_t, std::less<>> modified_seconds;
  /// Files whose change during a read sets their modification time back to what it was, as
  /// `touch -r` after a rewrite does; the time of the status change moves all the same.
  std::set<std::string, std::less<>> modification_time_set_back;
  /// Names in the order they were opened for writing or created, or deleted.
  std::vector<std::string> created;
  std::vector<std::string> deleted;
  /// Paths entered, in order.
  std::vector<std::string> entered;
};

/// Records every command as it is started and, when it is waited for, runs the behaviour its
/// user defined for that command line; the shell knows no other command (status 127). A status
/// other than 0 is a Failure kCommandFailed, and a signal noted by then an Interruption, as on
/// the real platform.
class MemoryCommandRunner : public CommandRunner {
 public:
  /// What a command does; gives its exit status.
  using Behaviour = std::function<int()>;

  void Define(std::string_view command_line, Behaviour behaviour);
  using CommandRunner::Start;
  std::unique_ptr<RunningCommand> Start(std::string_view command_line,
                                        std::uint64_t file_size_limit, Site site) override;

  std::vector<std::string> commands_ran;
  /// The file size limit of each command, in the order of commands_ran.
  std::vector<std::uint64_t> file_size_limits;
  /// The first line a command writes to its standard error, by command line (none: empty).
  std::map<std::string, std::string, std::less<>> error_lines;

 private:
  std::map<std::string, Behaviour, std::less<>> behaviours_;
};

/// Bytes for the console or a standard stream, kept in a string; `error`, when set, is the
/// errno value every write is refused with (the bytes are kept all the same).
class StringSink : public ByteSink {
 public:
  int Write(const char* data, std::size_t size) override {
    text.append(data, size);
    return error;
  }
  std::string text;
  int error = 0;
};

/// A whole in-memory platform, ready to hand to the subsystems.
struct MemoryPlatform {
  MemoryConsole console;
  MemoryFileSystem file_system;
  Files files{file_system};
  MemoryCommandRunner commands;
  Platform platform{console, files, commands};
};

}  // namespace net_tree
