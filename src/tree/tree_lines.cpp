#include "tree/tree_lines.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

namespace {

constexpr std::size_t kMaxLineLength = kCellWidth * static_cast<std::size_t>(kMaxLevel);
// A node on the line of the node above it, and a node that starts a line of its own.
constexpr char kSameLineConnector = kHorizontal;
constexpr char kNewLineConnector = kCorner;

// An empty first cell and vertical marks up to the deepest level.
constexpr std::array<char, kMaxLineLength> kNewLinePrefix = [] {
  std::array<char, kMaxLineLength> cells{};
  for (std::size_t column = 0; column < cells.size(); ++column) {
    cells[column] = column >= kCellWidth && column % kCellWidth == 0 ? kVertical : ' ';
  }
  return cells;
}();

// The blank first cell and the vertical marks before the cell of a node that starts a line.
std::string_view NewLinePrefixOf(const TreeModelNode& node) {
  return std::string_view(kNewLinePrefix.data(), kNewLinePrefix.size())
      .substr(0, kCellWidth * static_cast<std::size_t>(node.level - 1));
}

// Appends the cell of `node_number` behind `connector`, made in a small array and appended at
// once.
void AppendCell(std::string& text, char connector, std::int16_t node_number) {
  std::array<char, 1 + NumberFieldRoom(kNodeNumberWidth)> cell;
  cell[0] = connector;
  const char* const end = PutNumberField(cell.data() + 1, node_number, kNodeNumberWidth);
  text.append(cell.data(), static_cast<std::size_t>(end - cell.data()));
}

}  // namespace

PackedLines RawTreeLines(const TreeModel& model) {
  PackedLines lines;
  std::size_t text_length = 0;
  for (const TreeModelNode& node : model.nodes()) {
    text_length += kCellWidth * (node.starts_line ? static_cast<std::size_t>(node.level) : 1);
  }
  lines.Reserve(model.line_count(), text_length);
  std::string& text = lines.text();
  for (const TreeModelNode& node : model.nodes()) {
    if (node.starts_line) {
      lines.EndLine();
      text.append(NewLinePrefixOf(node));
    }
    AppendCell(text, node.starts_line ? kNewLineConnector : kSameLineConnector, node.node_number);
  }
  lines.EndLine();
  return lines;
}

}  // namespace net_tree
