// The console the program writes to: pieces of CP437 text at the current position.
#pragma once

#include <string_view>

namespace net_tree {

class Console {
 public:
  virtual ~Console() = default;

  virtual void Clear() = 0;
  /// Writes one piece of CP437 text at the current position. A piece that does not fit in the
  /// rest of a non-empty row starts on the next row; one longer than a row is cut at the row
  /// ends.
  virtual void Write(std::string_view piece) = 0;
  virtual void EndLine() = 0;
  /// Hands buffered text to the device; throws Failure when the device refuses it.
  virtual void Flush() = 0;
  /// One line of plain words on the error stream (standard error), outside the console rows.
  virtual void WriteErrorStream(std::string_view line) = 0;
  /// From now on the console text goes to the error stream too: for a run that refuses its
  /// standard output before writing anything to it. A console that does not write to standard
  /// output has nothing to move.
  virtual void SendToErrorStream() {}
};

}  // namespace net_tree
