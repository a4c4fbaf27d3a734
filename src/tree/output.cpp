#include "tree/output.h"

#include <cassert>
#include <cstddef>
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

// One output line and its pieces, a cell or a code field each, in storage reused for every
// line.
class OutputLine {
 public:
  void Clear() {
    text_.clear();
    piece_sizes_.clear();
  }
  void AddPiece(std::string_view piece) {
    text_.append(piece);
    piece_sizes_.push_back(piece.size());
  }
  void AddCodeField(std::string_view modem_code) {
    AppendTextField(text_, modem_code, kCodeWidth);
    piece_sizes_.push_back(kCodeWidth);
  }

  std::string_view Text() const { return text_; }
  std::span<const std::size_t> PieceSizes() const { return piece_sizes_; }

 private:
  std::string text_;
  std::vector<std::size_t> piece_sizes_;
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
    built.Clear();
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
