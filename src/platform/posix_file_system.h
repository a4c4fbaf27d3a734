// The real file system: files in the current directory, and the run's own directory.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace net_tree {

class PublishedFileWriter;

/// Files of the run directory through open/read/write/close and flock. The temporary files live
/// in the run directory where only this user can write it, and otherwise in a private
/// directory that mkdtemp makes in it (".net_tree.XXXXXX", mode 0700). While that directory
/// exists it is the process's current directory, so that the commands the program starts
/// work in it, and the run directory is reached through a descriptor held from its first use.
class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem() = default;
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  int OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
  /// A duplicate of descriptor 0, so that closing the file leaves standard input open.
  int OpenStandardInput(std::unique_ptr<ByteReader>& reader) override;
  int OpenForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) override;
  FileIdentity StandardOutputIdentity() override;
  int LockRunDirectory() override;
  void RemoveStaleOwnDirectories() override;
  int CreateFresh(std::string_view name, std::unique_ptr<ByteWriter>& writer) override;
  int ClearRunDirectoryName(std::string_view name) override;
  int OpenOwnForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
  int Delete(std::string_view name) override;
  int ReleaseOwnDirectory(bool move_back, LeftInPrivateDirectory& left) override;
  /// Changes the process's current directory, so that the commands it runs work there too.
  int EnterDirectory(std::string_view path) override;

 private:
  friend class PublishedFileWriter;

  // A new empty file in place of `name` of the run directory, which is open as `old_fd`: its
  // descriptor, or -1 where the file is to be emptied where it is.
  int ReplaceWithEmptyFile(const std::string& name, int old_fd);
  // Opens the published file where others can write the run directory.
  int OpenTrustedForWriting(const std::string& name, int flags, int& fd);
  // The run directory's descriptor, opened on first use (while it is the current directory);
  // gives 0 or an errno value.
  int OpenRunDirectory();
  // Chooses, once, where the temporary files live; gives 0 or an errno value.
  int PrepareTemporaryPlace();
  // Makes the private directory and enters it; gives 0 or an errno value.
  int EnterPrivateDirectory();

  enum class Place { kUndecided, kRunDirectory, kPrivateDirectory };

  int run_directory_ = -1;
  bool run_directory_readable_ = false;
  bool others_can_write_ = false;  // another owner, or a write bit for group or other
  Place place_ = Place::kUndecided;
  std::string private_directory_;  // its name in the run directory while it is in use
  FileIdentity private_identity_;
};

}  // namespace net_tree
