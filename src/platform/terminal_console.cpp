#include "platform/terminal_console.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <string>

#include "platform/failure.h"
#include "text/cp437.h"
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

TerminalConsole::TerminalConsole(ByteSink& out, ByteSink& err, int width, bool is_terminal,
                                 ConsoleCharset charset)
    : out_(&out),
      err_(err),
      width_(static_cast<std::size_t>(width)),
      is_terminal_(is_terminal),
      charset_(charset) {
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

void TerminalConsole::Write(std::string_view piece) {
  const PieceRun run{1, piece.size(), 0};
  WritePieces(piece, std::span<const PieceRun>(&run, 1));
}

void TerminalConsole::WritePieces(std::string_view text, std::span<const PieceRun> runs) {
  std::size_t column = column_;
  std::size_t row_begin = 0;  // where the text of the current row begins
  std::size_t placed = 0;
  const auto break_row = [&] {
    Put(text.substr(row_begin, placed - row_begin));
    PutByte('\n');
    row_begin = placed;
    column = 0;
  };
  // The console's one wrap rule: a piece that does not fit the rest of a non-empty row starts on
  // the next row (a full row, with no room at all, included); one longer than a row is cut at
  // the row ends.
  const auto place = [&](std::size_t size) {
    if (column > 0 && size > width_ - column) break_row();
    for (; size > width_; size -= width_) {
      placed += width_;
      break_row();
    }
    placed += size;
    column += size;
  };
  for (const PieceRun& run : runs) {
    const std::size_t pair_size = run.first_size + run.second_size;
    for (std::size_t left = run.count; left > 0; --left) {
      // The pairs that fit the rest of the row whole go at once, as the rule places them.
      const std::size_t whole =
          pair_size == 0 ? left : std::min(left, (width_ - column) / pair_size);
      placed += whole * pair_size;
      column += whole * pair_size;
      left -= whole;
      if (left == 0) break;
      place(run.first_size);
      place(run.second_size);
    }
  }
  // What goes in one row is converted at once; the console moves to the end of the text only
  // once all of it is converted.
  Put(text.substr(row_begin, placed - row_begin));
  column_ = column;
}

void TerminalConsole::EndLine() {
  PutByte('\n');
  column_ = 0;
}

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
// text might not fit in what is left of it; a text longer than an empty block takes goes in parts.
void TerminalConsole::Put(std::string_view cp437) {
  if (cp437.size() > kLargestConversion) {
    PutInBlock(cp437.substr(0, kLargestConversion));
    return Put(cp437.substr(kLargestConversion));
  }
  PutInBlock(cp437);
}

// Text whose longest UTF-8 form fits an empty block.
void TerminalConsole::PutInBlock(std::string_view cp437) {
  if (kConsoleBufferSize - buffered_ < kMaxUtf8PerCp437 * cp437.size()) Flush();
  char* const start = buffer_.get() + buffered_;
  buffered_ += static_cast<std::size_t>(PutInCharset(cp437, start) - start);
}

// The console's one choice of characters: every text it shows goes through here.
char* TerminalConsole::PutInCharset(std::string_view cp437, char* next) const {
  switch (charset_) {
    case ConsoleCharset::kUtf8:
      return PutCp437AsUtf8(cp437, next);
    case ConsoleCharset::kCp437:
      return std::copy(cp437.begin(), cp437.end(), next);
    case ConsoleCharset::kAscii:
      return PutCp437AsAscii(cp437, next);
  }
  return next;
}

void TerminalConsole::PutByte(char byte) {
  if (buffered_ == kConsoleBufferSize) Flush();
  buffer_[buffered_++] = byte;
}

}  // namespace net_tree
