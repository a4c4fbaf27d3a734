#include "tree/output.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/numeric_field.h"
#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

namespace {

constexpr int kCodeWidth = 3;
constexpr std::string_view kNoCode = "   ";

// The number behind the connector column; four blanks (or nothing) read as 0.
std::int16_t NodeShownIn(std::string_view cell) {
  return ParseNumericField(cell.substr(1), Site::kCellNodeNumber);
}

// Appends the cell's code field and gives its size: three blanks for a cell without a node, the
// modem code for a node, nothing for a node that no entry holds (the rest of its line then moves
// left).
std::size_t AppendCodeField(std::int16_t node_number, const NodeTable& table, std::string& line) {
  if (node_number <= 0) {
    line.append(kNoCode);
    return kNoCode.size();
  }
  const std::int16_t index = table.IndexOf(node_number);
  if (index == 0) return 0;
  AppendTextField(line, table.at(index).modem_code, kCodeWidth);
  return static_cast<std::size_t>(kCodeWidth);
}

// The output line and its pieces, a cell or a code field each, built once per tree line.
struct OutputLine {
  std::string text;
  std::vector<std::size_t> piece_sizes;
};

// Every piece is a piece of its own on the console, which wraps only between pieces; the tree
// file, which never wraps, gets the whole line.
void WriteTreeLine(Platform& platform, std::string_view line, const NodeTable& table,
                   OutputLine& output) {
  output.text.clear();
  output.piece_sizes.clear();
  for (std::size_t start = 0; start < line.size(); start += kCellWidth) {
    const std::string_view cell = line.substr(start, kCellWidth);
    output.text.append(cell);
    output.piece_sizes.push_back(cell.size());
    const std::size_t code_size = AppendCodeField(NodeShownIn(cell), table, output.text);
    if (code_size != 0) output.piece_sizes.push_back(code_size);
  }
  platform.console.WritePieces(output.text, output.piece_sizes);
  platform.console.EndLine();
  platform.files.WriteLine(kTreeFileSlot, output.text, Site::kWriteTree);
}

}  // namespace

void WriteTree(Platform& platform, const std::vector<std::string>& lines, const NodeTable& table) {
  OutputLine output;
  for (const std::string& line : lines) WriteTreeLine(platform, line, table, output);
}

}  // namespace net_tree
