// The real file system: files in the current directory, and the run's own directory.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace net_tree {

class PublishedFileWriter;

/// Files of the run directory through open/read/write/close and flock; the temporary files in a
/// directory that mkdtemp makes in it (".net_tree.XXXXXX", mode 0700). While that directory
/// exists it is the process's current directory, so that the commands the program starts
/// work in it, and the run directory is reached through a descriptor held from its lock on.
class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem() = default;
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  int OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
  int OpenForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) override;
  FileIdentity StandardOutputIdentity() override;
  int LockRunDirectory() override;
  void RemoveStaleOwnDirectories() override;
  int CreateFresh(std::string_view name, std::unique_ptr<ByteWriter>& writer) override;
  int ClearRunDirectoryName(std::string_view name) override;
  int OpenOwnForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
  int Delete(std::string_view name) override;
  int ReleaseOwnDirectory() override;
  /// Changes the process's current directory, so that the commands it runs work there too.
  int EnterDirectory(std::string_view path) override;

 private:
  friend class PublishedFileWriter;

  // A new empty file in place of `name` of the run directory, which is open as `old_fd`: its
  // descriptor, or -1 where the file is to be emptied where it is.
  int ReplaceWithEmptyFile(const std::string& name, int old_fd);
  // The run directory's descriptor, opened on first use (while it is the current directory);
  // gives 0 or an errno value.
  int OpenRunDirectory();
  // Makes the run's own directory and enters it, once; gives 0 or an errno value.
  int EnterOwnDirectory();

  int run_directory_ = -1;
  bool run_directory_readable_ = false;
  std::string own_directory_;  // its name in the run directory; empty until it is made
  FileIdentity own_identity_;
};

}  // namespace net_tree
