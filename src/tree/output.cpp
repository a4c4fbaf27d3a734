#include "tree/output.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/numeric_field.h"
#include "platform/failure.h"
#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

namespace {

constexpr std::size_t kCodeWidth = 3;
constexpr std::string_view kNoCode = "   ";
constexpr std::string_view kBlankNumber = "    ";
static_assert(kBlankNumber.size() == kNodeNumberWidth && kNoCode.size() == kCodeWidth);

// The number behind the connector column; four blanks (or nothing) read as 0.
std::int16_t NodeShownIn(std::string_view cell) {
  return ParseNumericField(cell.substr(1), Site::kCellNodeNumber);
}

// The code field of a cell that shows a number: blanks for a number that is no node, the modem
// code for a node, none for a node that no entry holds (the rest of its line then moves left).
std::optional<std::string_view> CodeFieldOf(std::string_view cell, const NodeTable& table) {
  const std::int16_t node_number = NodeShownIn(cell);
  if (node_number <= 0) return kNoCode;
  const std::int16_t index = table.IndexOf(node_number);
  if (index == 0) return std::nullopt;
  return table.at(index).modem_code;
}

// Where the next piece of an output line goes: its text and its size. A local value, so that
// the compiler keeps both pointers in registers while the cells are copied.
struct PieceWriter {
  char* text;
  std::size_t* size;

  // The common pieces, a whole cell and a code field, are copied with a size known here.
  template <std::size_t kSize>
  void Add(const char* piece) {
    std::memcpy(text, piece, kSize);
    text += kSize;
    *size++ = kSize;
  }
  void AddShortCell(std::string_view cell) {
    std::memcpy(text, cell.data(), cell.size());
    text += cell.size();
    *size++ = cell.size();
  }
  void AddCodeFieldOf(std::string_view cell, const NodeTable& table) {
    const std::optional<std::string_view> code = CodeFieldOf(cell, table);
    if (!code) return;
    if (code->size() == kCodeWidth) return Add<kCodeWidth>(code->data());
    // A code of another length is cut or padded with blanks to its three positions.
    text = PutTextField(text, *code, static_cast<int>(kCodeWidth));
    *size++ = kCodeWidth;
  }
};

// One output line and its pieces, a cell or a code field each, in storage that is sized for the
// longest line so far and reused for every line.
struct OutputLine {
  std::string text;
  std::vector<std::size_t> piece_sizes;
  std::size_t length = 0;
  std::size_t pieces = 0;

  // Room for a line of at most `cells` cells.
  PieceWriter Start(std::size_t cells) {
    const std::size_t longest = cells * (kCellWidth + kCodeWidth);
    if (text.size() < longest) text.resize(longest);
    if (piece_sizes.size() < 2 * cells) piece_sizes.resize(2 * cells);
    return {text.data(), piece_sizes.data()};
  }
  void Finish(const PieceWriter& writer) {
    length = static_cast<std::size_t>(writer.text - text.data());
    pieces = static_cast<std::size_t>(writer.size - piece_sizes.data());
  }
  std::string_view Text() const { return {text.data(), length}; }
  std::span<const std::size_t> PieceSizes() const { return {piece_sizes.data(), pieces}; }
};

// One loop over the whole cells; most cells of a deep tree hold no number, and their code field
// is blanks without reading anything.
void BuildOutputLine(std::string_view line, const NodeTable& table, OutputLine& built) {
  const std::size_t whole_cells = line.size() / kCellWidth;
  const std::size_t short_cell = line.size() % kCellWidth;
  PieceWriter writer = built.Start(whole_cells + 1);
  const char* cell = line.data();
  for (std::size_t i = 0; i < whole_cells; ++i, cell += kCellWidth) {
    writer.Add<kCellWidth>(cell);
    if (std::memcmp(cell + 1, kBlankNumber.data(), kBlankNumber.size()) == 0) {
      writer.Add<kCodeWidth>(kNoCode.data());
    } else {
      writer.AddCodeFieldOf({cell, kCellWidth}, table);
    }
  }
  if (short_cell != 0) {
    writer.AddShortCell({cell, short_cell});
    writer.AddCodeFieldOf({cell, short_cell}, table);
  }
  built.Finish(writer);
}

// Every piece is a piece of its own on the console, which wraps only between pieces; the tree
// file, which never wraps, gets the whole line.
void WriteTreeLine(const RunOutput& output, std::string_view line, const NodeTable& table,
                   OutputLine& built) {
  BuildOutputLine(line, table, built);
  output.console.WritePieces(built.Text(), built.PieceSizes());
  output.console.EndLine();
  output.tree_file.WriteLine(built.Text(), Site::kWriteTree);
}

}  // namespace

void WriteTree(const RunOutput& output, const std::vector<std::string>& lines,
               const NodeTable& table) {
  OutputLine built;
  for (const std::string& line : lines) WriteTreeLine(output, line, table, built);
}

}  // namespace net_tree
