#include "platform/terminal_console.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <string>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "text/fields.h"

namespace net_tree {

namespace {

constexpr int kDefaultConsoleWidth = 80;
// Small, so that the program's memory stays small; large enough that the longest tree takes a
// few dozen writes.
constexpr std::size_t kConsoleBufferSize = std::size_t{16} * 1024;
// The most text converted at once: its longest UTF-8 form fits an empty block.
constexpr std::size_t kLargestConversion = kConsoleBufferSize / kMaxUtf8PerCp437;
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

bool IsAllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

std::optional<int> PositiveWholeNumber(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string_view digits(text);
  if (!IsAllDigits(digits)) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value <= 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int ChooseConsoleWidth(const char* columns_variable, std::optional<int> terminal_columns) {
  if (const std::optional<int> columns = PositiveWholeNumber(columns_variable)) return *columns;
  if (terminal_columns && *terminal_columns > 0) return *terminal_columns;
  return kDefaultConsoleWidth;
}

TerminalConsole::TerminalConsole(ByteSink& out, ByteSink& err, int width, bool is_terminal)
    : out_(&out), err_(err), width_(static_cast<std::size_t>(width)), is_terminal_(is_terminal) {
  buffer_ = std::make_unique_for_overwrite<char[]>(kConsoleBufferSize);
  assert(width > 0 && "console width must be positive");
}

// Never throws: what is still buffered is handed over once, and a refusal is passed over.
TerminalConsole::~TerminalConsole() {
  if (buffered_ != 0) (void)out_->Write(buffer_.get(), buffered_);
}

void TerminalConsole::SendToErrorStream() {
  Flush();
  out_ = &err_;
}

void TerminalConsole::Clear() {
  if (is_terminal_) Put(kClearScreen);
  column_ = 0;
}

void TerminalConsole::WritePieces(std::string_view text, std::span<const PieceRun> runs) {
  PlacedText placed{text};
  for (const PieceRun& run : runs) WriteRun(placed, run);
  ConvertPlaced(placed);
}

// The pairs that fit the rest of the row whole are placed at once: each of their pieces fits
// behind the one before it. The pair that does not goes piece by piece, by the rule of Write,
// which breaks the row inside it.
void TerminalConsole::WriteRun(PlacedText& placed, const PieceRun& run) {
  const std::size_t pair_size = run.first_size + run.second_size;
  for (std::size_t left = run.count; left > 0;) {
    const std::size_t whole = pair_size == 0 ? left : std::min(left, RoomInRow() / pair_size);
    PlaceInRow(placed, whole * pair_size);
    left -= whole;
    if (left == 0) return;
    WritePiece(placed, run.first_size);
    WritePiece(placed, run.second_size);
    --left;
  }
}

// A piece that does not fit the rest of a non-empty row starts on the next row (a full row,
// with no room at all, included); one longer than a row is split at the row ends.
void TerminalConsole::WritePiece(PlacedText& placed, std::size_t size) {
  if (size <= RoomInRow()) return PlaceInRow(placed, size);
  ConvertPlaced(placed);
  if (column_ > 0) StartNewRow();
  if (size <= width_) return PlaceInRow(placed, size);
  WriteLongPiece(placed.text.substr(placed.placed, size));
  placed.placed += size;
  placed.converted = placed.placed;
}

// The next `size` characters, which fit the rest of the row.
void TerminalConsole::PlaceInRow(PlacedText& placed, std::size_t size) {
  placed.placed += size;
  column_ += size;
}

void TerminalConsole::ConvertPlaced(PlacedText& placed) {
  Put(placed.text.substr(placed.converted, placed.placed - placed.converted));
  placed.converted = placed.placed;
}

// A piece longer than a whole row, from the start of a row, is split at the row ends.
void TerminalConsole::WriteLongPiece(std::string_view piece) {
  while (!piece.empty()) {
    if (RoomInRow() == 0) StartNewRow();
    const auto take = std::min(piece.size(), RoomInRow());
    Put(piece.substr(0, take));
    piece.remove_prefix(take);
    column_ += take;
  }
}

void TerminalConsole::EndLine() { StartNewRow(); }

void TerminalConsole::Flush() {
  if (buffered_ == 0) return;
  const int error = out_->Write(buffer_.get(), buffered_);
  // The text is dropped either way, so that a refused flush is not repeated.
  buffered_ = 0;
  if (error != 0) {
    throw Failure(ErrorNumberForErrno(error), Site::kFlushConsole,
                  "standard output: " + DescribeErrno(error));
  }
}

void TerminalConsole::WriteErrorStream(std::string_view line) {
  // The console text comes first, so that the error stream line follows what it refers to.
  try {
    Flush();
  } catch (const Failure&) {
  }
  std::string text(line);
  text.push_back('\n');
  (void)err_.Write(text.data(), text.size());
}

// Text is converted straight into the block, which is handed over whenever the next part of the
// text might not fit in what is left of it.
void TerminalConsole::Put(std::string_view cp437) {
  while (!cp437.empty()) {
    const std::size_t take = std::min(cp437.size(), kLargestConversion);
    if (buffered_ + kMaxUtf8PerCp437 * take > kConsoleBufferSize) Flush();
    char* const start = buffer_.get() + buffered_;
    buffered_ += static_cast<std::size_t>(PutCp437AsUtf8(cp437.substr(0, take), start) - start);
    cp437.remove_prefix(take);
  }
}

void TerminalConsole::PutByte(char byte) {
  if (buffered_ == kConsoleBufferSize) Flush();
  buffer_[buffered_++] = byte;
}

void TerminalConsole::StartNewRow() {
  PutByte('\n');
  column_ = 0;
}

}  // namespace net_tree
