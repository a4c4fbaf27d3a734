// Sorted route transformation: the sorted keys become the raw tree lines, through
// "net_tree.tm3", which is read back into memory.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace net_tree {

/// Tree lines never outnumber the entries of the node table.
inline constexpr std::size_t kTreeLineCapacity = 1000;

/// Text lines held end to end in one text, so that a thousand lines cost no thousand
/// allocations.
class PackedLines {
 public:
  std::size_t size() const { return ends_.size(); }
  /// Characters of all lines together.
  std::size_t text_length() const { return text_.size(); }
  /// Line `index`, 0 to size() - 1, without a line end.
  std::string_view operator[](std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
  }

  void Reserve(std::size_t line_count, std::size_t text_length) {
    ends_.reserve(line_count);
    text_.reserve(text_length);
  }
  /// The lines end to end; what follows the last ended line is the line being built.
  std::string& text() { return text_; }
  /// Ends the line being built, even an empty one.
  void EndLine() { ends_.push_back(text_.size()); }
  void Add(std::string_view line) {
    text_.append(line);
    EndLine();
  }

  bool operator==(const PackedLines&) const = default;

 private:
  std::string text_;
  std::vector<std::size_t> ends_;  // where each line ends in text_
};

/// Raw tree lines (CP437) for sorted route keys: the first line, and one more line for every
/// node that starts its own line behind a "└" cell. Always at least one line. A node 0 is told
/// apart from an empty level, so the nodes after it at its level start lines of their own.
/// Throws Failure kIndexOutOfRange for a field beyond kMaxLevel, kOverflow for a field whose
/// value does not fit 16 bits.
PackedLines TransformSortedKeys(const PackedLines& sorted_keys);

/// The lines as strings of their own, as the drawing and the documents take them.
std::vector<std::string> UnpackedLines(const PackedLines& lines);

/// The transformation of the keys a correct sort gives, made before the sorted route file can
/// be read: its lines, or the failure it met, which is thrown again where the transformation
/// runs in the sequence of the files.
class TransformationInAdvance {
 public:
  explicit TransformationInAdvance(const PackedLines& sorted_keys);

  /// Null when the transformation failed.
  const PackedLines* lines() const { return failure_ ? nullptr : &lines_; }
  /// The lines; throws again what the transformation threw.
  const PackedLines& LinesOrFailure() const;

 private:
  PackedLines lines_;
  std::exception_ptr failure_;
};

/// Reads "net_tree.tm2" to its end, which holds the keys that `transformation` was made of once
/// the sort's result is checked, writes the transformation's lines to "net_tree.tm3" (or throws
/// its failure), deletes "net_tree.tm2", reads "net_tree.tm3" back, deletes it and gives its
/// lines (at least one).
PackedLines TransformAndLoadRoutes(Files& files, const TransformationInAdvance& transformation);

}  // namespace net_tree
