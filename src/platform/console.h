// The console the program writes to: pieces of CP437 text at the current position.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace net_tree {

/// Consecutive pieces of console text in pairs of the same sizes, as the cells of a tree line
/// and their code fields are: `count` times a piece of `first_size` characters followed by one
/// of `second_size`; a second size of 0 makes a run of single pieces.
struct PieceRun {
  std::size_t count = 0;
  std::size_t first_size = 0;
  std::size_t second_size = 0;
};

class Console {
 public:
  virtual ~Console() = default;

  virtual void Clear() = 0;
  /// Writes one piece of CP437 text at the current position. A piece that does not fit in the
  /// rest of a non-empty row starts on the next row; one longer than a row is cut at the row
  /// ends.
  virtual void Write(std::string_view piece) = 0;
  /// Writes `text` as the consecutive pieces of `runs`, whose sizes add up to its length: the
  /// same as one Write per piece, which is what it does unless a console places them at once.
  virtual void WritePieces(std::string_view text, std::span<const PieceRun> runs) {
    for (const PieceRun& run : runs) {
      for (std::size_t pair = 0; pair < run.count; ++pair) {
        for (const std::size_t size : {run.first_size, run.second_size}) {
          if (size == 0) continue;
          Write(text.substr(0, size));
          text.remove_prefix(size);
        }
      }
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
