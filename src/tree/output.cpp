#include "tree/output.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/text_helpers.h"
#include "nodelist/numeric_field.h"

namespace net_tree {

namespace {

constexpr std::size_t kCellWidth = 5;
constexpr int kCodeWidth = 3;
constexpr std::string_view kNoCode = "   ";

// The number behind the connector column; four blanks (or nothing) read as 0.
std::int16_t NodeShownIn(std::string_view cell) {
  return ParseNumericField(cell.substr(1), Site::kCellNodeNumber);
}

// A node that no entry holds gets no code field: the rest of its line moves left.
std::string CodeField(std::int16_t node_number, const NodeTable& table) {
  if (node_number <= 0) return std::string(kNoCode);
  const std::int16_t index = table.IndexOf(node_number);
  if (index == 0) return {};
  return TextField(table.at(index).modem_code, kCodeWidth);
}

// Every piece goes to the console on its own, so the console wraps only between pieces; the
// tree file, which never wraps, gets the whole line at once.
void WriteTreeLine(Platform& platform, std::string_view line, const NodeTable& table,
                   std::string& file_line) {
  file_line.clear();
  for (std::size_t start = 0; start < line.size(); start += kCellWidth) {
    const std::string_view cell = line.substr(start, kCellWidth);
    platform.console.Write(cell);
    file_line.append(cell);
    const std::string code = CodeField(NodeShownIn(cell), table);
    if (code.empty()) continue;
    platform.console.Write(code);
    file_line.append(code);
  }
  platform.console.EndLine();
  platform.files.WriteLine(kTreeFileSlot, file_line, Site::kWriteTree);
}

}  // namespace

void WriteTree(Platform& platform, const std::vector<std::string>& lines, const NodeTable& table) {
  std::string file_line;
  for (const std::string& line : lines) WriteTreeLine(platform, line, table, file_line);
}

}  // namespace net_tree
