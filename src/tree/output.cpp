#include "tree/output.h"

#include <cassert>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/failure.h"
#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

namespace {

constexpr int kCodeWidth = 3;
constexpr std::string_view kNoCode = "   ";
static_assert(kNoCode.size() == kCodeWidth);

// One output line and its pieces, a cell or a code field each, written into storage that is
// sized for the longest line so far and reused for every line.
class OutputLine {
 public:
  // Room for a line of `cells` cells, each with its code field.
  void Start(std::size_t cells) {
    const std::size_t longest = cells * (kCellWidth + kCodeWidth);
    if (text_.size() < longest) text_.resize(longest);
    if (piece_sizes_.size() < 2 * cells) piece_sizes_.resize(2 * cells);
    length_ = 0;
    pieces_ = 0;
  }
  void AddPiece(std::string_view piece) {
    std::memcpy(text_.data() + length_, piece.data(), piece.size());
    length_ += piece.size();
    piece_sizes_[pieces_++] = piece.size();
  }
  void AddCodeField(std::string_view modem_code) {
    PutTextField(text_.data() + length_, modem_code, kCodeWidth);
    length_ += kCodeWidth;
    piece_sizes_[pieces_++] = kCodeWidth;
  }

  std::string_view Text() const { return {text_.data(), length_}; }
  std::span<const std::size_t> PieceSizes() const { return {piece_sizes_.data(), pieces_}; }

 private:
  std::string text_;
  std::vector<std::size_t> piece_sizes_;
  std::size_t length_ = 0;
  std::size_t pieces_ = 0;
};

// Only a number above 0 shows a node's code; a number that no entry holds has no code field.
void AddCodeFieldOf(const TreeModelNode& node, OutputLine& built) {
  if (node.node_number <= 0) return built.AddPiece(kNoCode);
  if (node.modem_code.empty()) return;
  built.AddCodeField(node.modem_code);
}

// Every piece is a piece of its own on the console, which wraps only between pieces; the tree
// file, which never wraps, gets the whole line.
void WriteOutputLine(const RunOutput& output, const OutputLine& built) {
  output.console.WritePieces(built.Text(), built.PieceSizes());
  output.console.EndLine();
  output.tree_file.WriteLine(built.Text(), Site::kWriteTree);
}

}  // namespace

void WriteTree(const RunOutput& output, const std::vector<std::string>& drawn_lines,
               const TreeModel& tree) {
  assert(drawn_lines.size() == tree.line_count());
  const std::vector<TreeModelNode>& nodes = tree.nodes();
  std::size_t next_node = 0;  // nodes are in drawing order: line by line, cell by cell
  OutputLine built;
  for (std::size_t line = 0; line < drawn_lines.size(); ++line) {
    const std::string_view drawn = drawn_lines[line];
    built.Start((drawn.size() + kCellWidth - 1) / kCellWidth);
    for (std::size_t cell = 0; cell * kCellWidth < drawn.size(); ++cell) {
      built.AddPiece(drawn.substr(cell * kCellWidth, kCellWidth));
      const bool holds_node = next_node < nodes.size() && nodes[next_node].line == line &&
                              static_cast<std::size_t>(nodes[next_node].level) == cell + 1;
      if (holds_node) {
        AddCodeFieldOf(nodes[next_node++], built);
      } else {
        built.AddPiece(kNoCode);
      }
    }
    WriteOutputLine(output, built);
  }
  assert(next_node == nodes.size() && "every node stands in its cell");
}

}  // namespace net_tree
