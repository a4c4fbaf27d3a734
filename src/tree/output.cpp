#include "tree/output.h"

#include <cassert>
#include <cstddef>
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
constexpr std::string_view kNoCode = "   ";

// One output line, gathered cell by cell and handed to the console in one call, as runs of
// cells with their code fields (a cell without one is a run of its own): every cell and code
// field is a piece of its own there, and the console wraps only between pieces; the tree file,
// which never wraps, then gets the whole line.
class OutputLine {
 public:
  explicit OutputLine(const RunOutput& output) : output_(output) {}

  void AddCellWithCode(std::string_view cell, std::string_view code_field) {
    text_.append(cell);
    text_.append(code_field);
    if (runs_.empty() || runs_.back().second_size == 0) {
      runs_.push_back({0, kCellWidth, kCodeWidth});
    }
    ++runs_.back().count;
  }
  void AddCellAlone(std::string_view cell) {
    text_.append(cell);
    runs_.push_back({1, kCellWidth, 0});
  }
  void End() {
    output_.console.WritePieces(text_, runs_);
    output_.console.EndLine();
    output_.tree_file.WriteLine(text_, Site::kWriteTree);
    text_.clear();
    runs_.clear();
  }

 private:
  const RunOutput& output_;
  std::string text_;
  std::vector<PieceRun> runs_;
};

// The code field behind a node's cell. Only a number above 0 shows a node's code; a number
// that no entry holds has no code field.
void AddNodeCell(std::string_view cell, const TreeModelNode& node, OutputLine& line) {
  if (node.node_number <= 0) return line.AddCellWithCode(cell, kNoCode);
  if (node.modem_code.empty()) return line.AddCellAlone(cell);
  line.AddCellWithCode(cell, TextField(node.modem_code, static_cast<int>(kCodeWidth)));
}

// The node's cell, counted from 0 along its line.
std::size_t CellOf(const TreeModelNode& node) { return static_cast<std::size_t>(node.level) - 1; }

}  // namespace

void WriteTree(const RunOutput& output, const PackedLines& drawn_lines, const TreeModel& tree) {
  assert(drawn_lines.size() == tree.line_count());
  // Nodes are in drawing order: line by line, cell by cell.
  const std::span<const TreeModelNode> nodes = tree.nodes();
  auto next_node = nodes.begin();
  OutputLine line(output);
  for (std::size_t line_index = 0; line_index < drawn_lines.size(); ++line_index) {
    const std::string_view drawn = drawn_lines[line_index];
    assert(drawn.size() % kCellWidth == 0 && "a drawn line holds whole cells");
    for (std::size_t cell = 0; cell * kCellWidth < drawn.size(); ++cell) {
      const std::string_view cell_text(drawn.data() + cell * kCellWidth, kCellWidth);
      if (next_node != nodes.end() && next_node->line == line_index && CellOf(*next_node) == cell) {
        AddNodeCell(cell_text, *next_node++, line);
        continue;
      }
      assert(cell_text.substr(1) == "    " && "a cell without a node has blank number positions");
      line.AddCellWithCode(cell_text, kNoCode);
    }
    line.End();
  }
  assert(next_node == nodes.end() && "every node stands in its cell");
}

}  // namespace net_tree
