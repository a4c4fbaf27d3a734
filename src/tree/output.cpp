#include "tree/output.h"

#include <array>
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

constexpr std::size_t kCodeWidth = 3;
constexpr std::string_view kNoCode = "   ";
static_assert(kNoCode.size() == kCodeWidth);

// Where the next piece of an output line goes: its text and its size.
struct PieceWriter {
  char* text;
  std::size_t* size;

  void AddCell(const char* cell) { Add<kCellWidth>(cell); }
  void AddBlankCodeField() { Add<kCodeWidth>(kNoCode.data()); }
  // The code cut or padded with blanks to its three positions.
  void AddCodeField(std::string_view modem_code) {
    std::array<char, kCodeWidth> field;
    PutTextField(field.data(), modem_code, kCodeWidth);
    Add<kCodeWidth>(field.data());
  }
  // `count` cells from `cells` on, each with a blank code field. The field's blanks are stored
  // at once with one more, over the cell's last position, which the cell's copy then fills; the
  // two sizes are stored at once.
  void AddCellsWithBlankCodes(const char* cells, std::size_t count) {
    static constexpr std::string_view kBlanks = "    ";
    static_assert(kBlanks.size() == kCodeWidth + 1);
    static constexpr std::array<std::size_t, 2> kSizes = {kCellWidth, kCodeWidth};
    for (const char* const end = cells + count * kCellWidth; cells != end; cells += kCellWidth) {
      std::memcpy(text + kCellWidth - 1, kBlanks.data(), kBlanks.size());
      std::memcpy(text, cells, kCellWidth);
      text += kCellWidth + kCodeWidth;
      std::memcpy(size, kSizes.data(), sizeof kSizes);
      size += kSizes.size();
    }
  }

  template <std::size_t kSize>
  void Add(const char* piece) {
    std::memcpy(text, piece, kSize);
    text += kSize;
    *size++ = kSize;
  }
};

// One output line and its pieces, a cell or a code field each, in storage that is sized for the
// longest line so far and reused for every line.
class OutputLine {
 public:
  // Room for a line of `cells` cells, each with its code field.
  PieceWriter Start(std::size_t cells) {
    const std::size_t longest = cells * (kCellWidth + kCodeWidth);
    if (text_.size() < longest) text_.resize(longest);
    if (piece_sizes_.size() < 2 * cells) piece_sizes_.resize(2 * cells);
    return {text_.data(), piece_sizes_.data()};
  }
  void Finish(const PieceWriter& writer) {
    length_ = static_cast<std::size_t>(writer.text - text_.data());
    pieces_ = static_cast<std::size_t>(writer.size - piece_sizes_.data());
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
void AddCodeFieldOf(const TreeModelNode& node, PieceWriter& writer) {
  if (node.node_number <= 0) return writer.AddBlankCodeField();
  if (node.modem_code.empty()) return;
  writer.AddCodeField(node.modem_code);
}

// Every piece is a piece of its own on the console, which wraps only between pieces; the tree
// file, which never wraps, gets the whole line.
void WriteOutputLine(const RunOutput& output, const OutputLine& built) {
  output.console.WritePieces(built.Text(), built.PieceSizes());
  output.console.EndLine();
  output.tree_file.WriteLine(built.Text(), Site::kWriteTree);
}

}  // namespace

void WriteTree(const RunOutput& output, const PackedLines& drawn_lines, const TreeModel& tree) {
  assert(drawn_lines.size() == tree.line_count());
  const std::vector<TreeModelNode>& nodes = tree.nodes();
  std::size_t next_node = 0;  // nodes are in drawing order: line by line, cell by cell
  OutputLine built;
  for (std::size_t line = 0; line < drawn_lines.size(); ++line) {
    const std::string_view drawn = drawn_lines[line];
    assert(drawn.size() % kCellWidth == 0 && "a drawn line holds whole cells");
    const std::size_t cells = drawn.size() / kCellWidth;
    PieceWriter writer = built.Start(cells);
    std::size_t cell = 0;  // the first cell not yet written
    for (; next_node != nodes.size() && nodes[next_node].line == line; ++next_node) {
      const TreeModelNode& node = nodes[next_node];
      const auto node_cell = static_cast<std::size_t>(node.level) - 1;
      assert(node_cell >= cell && node_cell < cells && "nodes stand in order in their cells");
      writer.AddCellsWithBlankCodes(drawn.data() + cell * kCellWidth, node_cell - cell);
      writer.AddCell(drawn.data() + node_cell * kCellWidth);
      AddCodeFieldOf(node, writer);
      cell = node_cell + 1;
    }
    writer.AddCellsWithBlankCodes(drawn.data() + cell * kCellWidth, cells - cell);
    built.Finish(writer);
    WriteOutputLine(output, built);
  }
  assert(next_node == nodes.size() && "every node stands in its cell");
}

}  // namespace net_tree
