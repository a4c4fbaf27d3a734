// The three numbered file slots and the text file rules shared by every file the program uses.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/line_reader.h"

namespace net_tree {

enum class Slot { k1 = 1, k2 = 2, k3 = 3 };

/// The tree file "net_tree.txt" stays in slot 3 for the whole run.
inline constexpr Slot kTreeFileSlot = Slot::k3;

/// Text files over a FileSystem. Lines are written ended by CR LF and read by the rules of
/// LineReader. Every failure is thrown as Failure with the caller's site, so that the same
/// operation in two places of the program reports two locations.
class Files {
 public:
  explicit Files(FileSystem& file_system);
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  void OpenForReading(Slot slot, std::string_view name, Site site);
  void CreateForWriting(Slot slot, std::string_view name, Site site);

  /// The next line without its end; Failure kInputPastEnd when nothing is left to read.
  std::string ReadLine(Slot slot, Site site);
  /// Like ReadLine, into `line`, whose storage is reused from line to line.
  void ReadLineInto(Slot slot, std::string& line, Site site);
  /// Like ReadLineInto, but false where ReadLine would find nothing left: AtEnd and ReadLine in
  /// one call.
  bool ReadLineIfAny(Slot slot, std::string& line, Site site);
  /// True when a further ReadLine would find nothing.
  bool AtEnd(Slot slot, Site site);

  void Write(Slot slot, std::string_view text, Site site);
  /// Ends the current line with CR LF.
  void EndLine(Slot slot, Site site);
  /// Write and EndLine in one call.
  void WriteLine(Slot slot, std::string_view text, Site site);

  void Close(Slot slot, Site site);
  void Delete(std::string_view name, Site site);

  /// For the error trap: closes every open slot, keeping what was written, and never throws.
  void CloseAllAfterFailure() noexcept;

 private:
  struct OpenFile;
  OpenFile& Open(Slot slot);

  FileSystem& file_system_;
  std::array<std::unique_ptr<OpenFile>, 3> slots_;
};

}  // namespace net_tree
