// Sorted route transformation: the sorted keys become the tree model, whose raw tree lines go
// through "net_tree.tm3", which is read back.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/node_table.h"
#include "platform/files.h"
#include "routes/tree_model.h"
#include "text/layout.h"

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

/// The tree of sorted route keys: each field of a key is placed at its level, a node not yet
/// placed at that level on the route open so far either follows the node before it on its line
/// or, when the level already holds another node, starts a new line. Every node of the tree
/// once, with the modem code of its entry in `table`. A node 0 is told apart from an empty
/// level, so the nodes after it at its level start lines of their own. Throws Failure
/// kIndexOutOfRange for a field beyond kMaxLevel, kOverflow for a field whose value does not
/// fit 16 bits.
TreeModel TransformSortedKeys(std::span<const std::string_view> sorted_keys,
                              const NodeTable& table);

/// The raw tree lines (CP437) of the model: a line for the first node and one more for every
/// node that starts its own line. A node following the one before it on its line is a "─"
/// cell; a node starting a line has an empty first cell, vertical marks in the cells up to its
/// own and a "└" cell. Always at least one line.
PackedLines RawTreeLines(const TreeModel& model);

/// The lines as strings of their own.
std::vector<std::string> UnpackedLines(const PackedLines& lines);

/// The tree, and its raw tree lines as the tree line file gives them back.
struct LoadedTree {
  TreeModel tree;
  PackedLines lines;
};

/// Transforms the sorted route keys, the checked lines of "net_tree.tm2"; writes the raw tree
/// lines to "net_tree.tm3", deletes "net_tree.tm2", reads "net_tree.tm3" back, checks that it
/// holds the lines written and nothing more (Failure kDeviceIoError otherwise), deletes it and
/// gives the tree with those lines.
LoadedTree TransformAndLoadRoutes(Files& files, std::span<const std::string_view> sorted_keys,
                                  const NodeTable& table);

}  // namespace net_tree
