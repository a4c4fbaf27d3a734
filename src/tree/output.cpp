#include "tree/output.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "driver/text_helpers.h"
#include "nodelist/numeric_field.h"

namespace net_tree {

namespace {

constexpr std::size_t kCellWidth = 5;
constexpr int kCodeWidth = 3;
constexpr std::string_view kNoCode = "   ";

// Every piece goes to the console on its own, so the console wraps only between pieces.
void WritePiece(Platform& platform, std::string_view piece) {
  platform.console.Write(piece);
  platform.files.Write(kTreeFileSlot, piece, Site::kWriteTree);
}

// The number behind the connector column; four blanks (or nothing) read as 0.
std::int16_t NodeShownIn(std::string_view cell) {
  return ParseNumericField(cell.substr(1), Site::kCellNodeNumber);
}

// A node that no entry holds gets no code field: the rest of its line moves left.
void WriteCodeField(Platform& platform, std::int16_t node_number, const NodeTable& table) {
  if (node_number <= 0) {
    WritePiece(platform, kNoCode);
    return;
  }
  const std::int16_t index = table.IndexOf(node_number);
  if (index == 0) return;
  WritePiece(platform, TextField(table.at(index).modem_code, kCodeWidth));
}

void WriteTreeLine(Platform& platform, std::string_view line, const NodeTable& table) {
  for (std::size_t start = 0; start < line.size(); start += kCellWidth) {
    const std::string_view cell = line.substr(start, kCellWidth);
    WritePiece(platform, cell);
    WriteCodeField(platform, NodeShownIn(cell), table);
  }
  platform.console.EndLine();
  platform.files.EndLine(kTreeFileSlot, Site::kWriteTree);
}

}  // namespace

void WriteTree(Platform& platform, const std::vector<std::string>& lines, const NodeTable& table) {
  for (const std::string& line : lines) WriteTreeLine(platform, line, table);
}

}  // namespace net_tree
