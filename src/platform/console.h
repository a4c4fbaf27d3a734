// The console the program writes to: pieces of CP437 text at the current position.
#pragma once

#include <cstddef>
#include <span>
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
  /// Writes `text` as consecutive pieces of `piece_sizes`, which add up to its length: the same
  /// as one Write per piece, which is what it does unless a console places them at once.
  virtual void WritePieces(std::string_view text, std::span<const std::size_t> piece_sizes) {
    for (const std::size_t size : piece_sizes) {
      Write(text.substr(0, size));
      text.remove_prefix(size);
    }
  }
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
