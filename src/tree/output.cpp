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

// A cell and its code field are two pieces; a node that no entry holds has a cell alone.
constexpr PieceRun kNoCellsWithCodes = {0, kCellWidth, kCodeWidth};
constexpr PieceRun kCellAlone = {1, kCellWidth, 0};

// Where the next piece of an output line goes: its text, and the run of cells with their code
// fields that it extends, the last run of the line so far.
struct PieceWriter {
  char* text;
  PieceRun* run;

  void AddCellWithCode(const char* cell, const char* code_field) {
    std::memcpy(text, cell, kCellWidth);
    std::memcpy(text + kCellWidth, code_field, kCodeWidth);
    text += kCellWidth + kCodeWidth;
    ++run->count;
  }
  // `count` cells from `cells` on, each with a blank code field. The field's blanks are stored
  // at once with one more, over the cell's last position, which the cell's copy then fills.
  void AddCellsWithBlankCodes(const char* cells, std::size_t count) {
    static constexpr std::string_view kBlanks = "    ";
    static_assert(kBlanks.size() == kCodeWidth + 1);
    for (const char* const end = cells + count * kCellWidth; cells != end; cells += kCellWidth) {
      std::memcpy(text + kCellWidth - 1, kBlanks.data(), kBlanks.size());
      std::memcpy(text, cells, kCellWidth);
      text += kCellWidth + kCodeWidth;
    }
    run->count += count;
  }
  // A cell without a code field ends the run before it, and the cells after it start another.
  void AddCellAlone(const char* cell) {
    std::memcpy(text, cell, kCellWidth);
    text += kCellWidth;
    *++run = kCellAlone;
    *++run = kNoCellsWithCodes;
  }
};

// One output line and its pieces, in storage that is sized for the longest line so far and
// reused for every line.
class OutputLine {
 public:
  // Room for a line of `cells` cells, each with its code field.
  PieceWriter Start(std::size_t cells) {
    const std::size_t longest = cells * (kCellWidth + kCodeWidth);
    if (text_.size() < longest) text_.resize(longest);
    // The first run, and two more for each cell alone: its own and the run after it.
    if (runs_.size() < 2 * cells + 1) runs_.resize(2 * cells + 1);
    runs_[0] = kNoCellsWithCodes;
    return {text_.data(), runs_.data()};
  }
  void Finish(const PieceWriter& writer) {
    length_ = static_cast<std::size_t>(writer.text - text_.data());
    runs_in_use_ = static_cast<std::size_t>(writer.run - runs_.data()) + 1;
  }

  std::string_view Text() const { return {text_.data(), length_}; }
  std::span<const PieceRun> Runs() const { return {runs_.data(), runs_in_use_}; }

 private:
  std::string text_;
  std::vector<PieceRun> runs_;
  std::size_t length_ = 0;
  std::size_t runs_in_use_ = 0;
};

// Only a number above 0 shows a node's code, cut or padded with blanks to its three positions;
// a number that no entry holds has no code field.
void AddNodeCell(const char* cell, const TreeModelNode& node, PieceWriter& writer) {
  if (node.node_number <= 0) return writer.AddCellWithCode(cell, kNoCode.data());
  if (node.modem_code.empty()) return writer.AddCellAlone(cell);
  std::array<char, kCodeWidth> field;
  PutTextField(field.data(), node.modem_code, kCodeWidth);
  writer.AddCellWithCode(cell, field.data());
}

// Every piece is a piece of its own on the console, which wraps only between pieces; the tree
// file, which never wraps, gets the whole line.
void WriteOutputLine(const RunOutput& output, const OutputLine& built) {
  output.console.WritePieces(built.Text(), built.Runs());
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
      AddNodeCell(drawn.data() + node_cell * kCellWidth, node, writer);
      cell = node_cell + 1;
    }
    writer.AddCellsWithBlankCodes(drawn.data() + cell * kCellWidth, cells - cell);
    built.Finish(writer);
    WriteOutputLine(output, built);
  }
  assert(next_node == nodes.size() && "every node stands in its cell");
}

}  // namespace net_tree
