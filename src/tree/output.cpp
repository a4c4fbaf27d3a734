#include "tree/output.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/numeric_field.h"
#include "platform/failure.h"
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
void WriteTreeLine(const RunOutput& output, std::string_view line, const NodeTable& table,
                   OutputLine& built) {
  built.text.clear();
  built.piece_sizes.clear();
  for (std::size_t start = 0; start < line.size(); start += kCellWidth) {
    const std::string_view cell = line.substr(start, kCellWidth);
    built.text.append(cell);
    built.piece_sizes.push_back(cell.size());
    const std::size_t code_size = AppendCodeField(NodeShownIn(cell), table, built.text);
    if (code_size != 0) built.piece_sizes.push_back(code_size);
  }
  output.console.WritePieces(built.text, built.piece_sizes);
  output.console.EndLine();
  output.tree_file.WriteLine(built.text, Site::kWriteTree);
}

}  // namespace

void WriteTree(const RunOutput& output, const std::vector<std::string>& lines,
               const NodeTable& table) {
  OutputLine built;
  for (const std::string& line : lines) WriteTreeLine(output, line, table, built);
}

}  // namespace net_tree
