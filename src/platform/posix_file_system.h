// The real file system: files in the current directory.
#pragma once

#include <memory>
#include <string_view>

#include "platform/file_system.h"

namespace net_tree {

/// Files in the current directory, through open/read/write/close/unlink and flock.
class PosixFileSystem : public FileSystem {
 public:
  int OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
  /// A duplicate of descriptor 0, so that closing the file leaves standard input open.
  int OpenStandardInput(std::unique_ptr<ByteReader>& reader) override;
  int CreateForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) override;
  int CreateFresh(std::string_view name, std::unique_ptr<ByteWriter>& writer) override;
  int Delete(std::string_view name) override;
  /// Changes the process's current directory, so that the commands it runs work there too.
  int EnterDirectory(std::string_view path) override;
};

}  // namespace net_tree
