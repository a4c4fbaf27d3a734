// The raw tree lines of the model: rows of five-character cells, a node's connector and its
// number, which the drawing settles and the tree output writes.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tree/tree_model.h"

namespace net_tree {

/// Text lines held end to end in one text, so that a thousand lines cost no thousand
/// allocations.
class PackedLines {
 public:
  std::size_t size() const { return ends_.size(); }
  /// Line `index`, 0 to size() - 1, without a line end.
  std::string_view operator[](std::size_t index) const {
    return std::string_view(text_).substr(Begin(index), ends_[index] - Begin(index));
  }
  /// Line `index`, to be changed in place; its length stays.
  std::span<char> LineToChange(std::size_t index) {
    return std::span<char>(text_).subspan(Begin(index), ends_[index] - Begin(index));
  }

  void Reserve(std::size_t line_count, std::size_t text_length) {
    ends_.reserve(line_count);
    text_.reserve(text_length);
  }
  /// The lines end to end; what follows the last ended line is the line being built.
  std::string& text() { return text_; }
  const std::string& text() const { return text_; }
  /// Ends the line being built, even an empty one.
  void EndLine() { ends_.push_back(text_.size()); }
  void Add(std::string_view line) {
    text_.append(line);
    EndLine();
  }

 private:
  std::size_t Begin(std::size_t index) const { return index == 0 ? 0 : ends_[index - 1]; }

  std::string text_;
  std::vector<std::size_t> ends_;  // where each line ends in text_
};

/// The raw tree lines (CP437) of the model: a line for the first node and one more for every
/// node that starts its own line. A node following the one before it on its line is a "─"
/// cell; a node starting a line has an empty first cell, vertical marks in the cells up to its
/// own and a "└" cell. Always at least one line.
PackedLines RawTreeLines(const TreeModel& model);

}  // namespace net_tree
