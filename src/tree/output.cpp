#include "tree/output.h"

#include <cassert>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

namespace {

constexpr std::size_t kCodeWidth = 3;
constexpr std::size_t kCellWithCodeWidth = kCellWidth + kCodeWidth;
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

  // `count` cells without a node from `cells` on. Each is its connector and blanks: a tree line
  // has no number in such a cell, and the cell's code field is blank.
  void AddCellsWithoutNode(const char* cells, std::size_t count) {
    static constexpr std::string_view kBlanks = "        ";
    static_assert(kBlanks.size() == kCellWithCodeWidth);
    run->count += count;
    for (const char* const end = cells + count * kCellWidth; cells != end; cells += kCellWidth) {
      assert(std::string_view(cells + 1, kCellWidth - 1) == kBlanks.substr(0, kCellWidth - 1) &&
             "a cell without a node has blank number positions");
      std::memcpy(text, kBlanks.data(), kBlanks.size());
      text[0] = cells[0];
      text += kCellWithCodeWidth;
    }
  }
  // A cell whose code field shows `code`, cut or padded with blanks to its three positions.
  void AddCellWithCode(const char* cell, std::string_view code) {
    std::memcpy(text, cell, kCellWidth);
    PutTextField(text + kCellWidth, code, kCodeWidth);
    text += kCellWithCodeWidth;
    ++run->count;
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
    if (cells > cells_room_) MakeRoom(cells);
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
  void MakeRoom(std::size_t cells) {
    text_.resize(cells * kCellWithCodeWidth);
    // The first run, and two more for each cell alone: its own and the run after it.
    runs_.resize(2 * cells + 1);
    cells_room_ = cells;
  }

  std::string text_;
  std::vector<PieceRun> runs_ = std::vector<PieceRun>(1);  // the run of an empty line
  std::size_t cells_room_ = 0;
  std::size_t length_ = 0;
  std::size_t runs_in_use_ = 0;
};

// Only a number above 0 shows a node's code; a number that no entry holds has no code field.
void AddNodeCell(const char* cell, const TreeModelNode& node, PieceWriter& writer) {
  if (node.node_number <= 0) return writer.AddCellWithCode(cell, kNoCode);
  if (node.modem_code.empty()) return writer.AddCellAlone(cell);
  writer.AddCellWithCode(cell, node.modem_code);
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
  // Nodes are in drawing order: line by line, cell by cell.
  const std::span<const TreeModelNode> nodes = tree.nodes();
  auto next_node = nodes.begin();
  OutputLine built;
  for (std::size_t line = 0; line < drawn_lines.size(); ++line) {
    const std::string_view drawn = drawn_lines[line];
    assert(drawn.size() % kCellWidth == 0 && "a drawn line holds whole cells");
    const std::size_t cells = drawn.size() / kCellWidth;
    PieceWriter writer = built.Start(cells);
    std::size_t cell = 0;  // the first cell not yet written
    for (; next_node != nodes.end() && next_node->line == line; ++next_node) {
      const auto node_cell = static_cast<std::size_t>(next_node->level) - 1;
      assert(node_cell >= cell && node_cell < cells && "nodes stand in order in their cells");
      writer.AddCellsWithoutNode(drawn.data() + cell * kCellWidth, node_cell - cell);
      AddNodeCell(drawn.data() + node_cell * kCellWidth, *next_node, writer);
      cell = node_cell + 1;
    }
    writer.AddCellsWithoutNode(drawn.data() + cell * kCellWidth, cells - cell);
    built.Finish(writer);
    WriteOutputLine(output, built);
  }
  assert(next_node == nodes.end() && "every node stands in its cell");
}

}  // namespace net_tree
