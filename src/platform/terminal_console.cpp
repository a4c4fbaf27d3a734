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

// Never throws: what is still buffered is handed over, and a refusal is passed over.
TerminalConsole::~TerminalConsole() {
  try {
    ConvertRow();
  } catch (const Failure&) {
  }
  if (buffered_ != 0) (void)out_->Write(buffer_.get(), buffered_);
}

void TerminalConsole::SendToErrorStream() {
  Flush();
  out_ = &err_;
}

void TerminalConsole::Clear() {
  ConvertRow();
  if (is_terminal_) Put(kClearScreen);
  column_ = 0;
}

// The console's one wrap rule: a piece that does not fit the rest of a non-empty row starts on
// the next row (a full row, with no room at all, included); one longer than a row is cut at the
// row ends.
void TerminalConsole::Write(std::string_view piece) {
  if (column_ > 0 && piece.size() > width_ - column_) EndRow();
  for (; piece.size() > width_; piece.remove_prefix(width_)) {
    AddToRow(piece.substr(0, width_));
    EndRow();
  }
  AddToRow(piece);
}

void TerminalConsole::EndLine() { EndRow(); }

void TerminalConsole::AddToRow(std::string_view text) {
  row_.append(text);
  column_ += text.size();
}

void TerminalConsole::EndRow() {
  ConvertRow();
  PutByte('\n');
  column_ = 0;
}

void TerminalConsole::ConvertRow() {
  Put(row_);
  row_.clear();
}

void TerminalConsole::Flush() {
  ConvertRow();
  HandOver();
}

void TerminalConsole::HandOver() {
  if (buffered_ == 0) return;
  const int error = out_->Write(buffer_.get(), buffered_);
  // The text is dropped either way, so that a refused flush is not repeated; after a refusal
  // the row being converted goes too, and the next piece starts a row of its own.
  buffered_ = 0;
  if (error != 0) {
    row_.clear();
    column_ = 0;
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
  if (kConsoleBufferSize - buffered_ < kMaxUtf8PerCp437 * cp437.size()) HandOver();
  char* const start = buffer_.get() + buffered_;
  buffered_ += static_cast<std::size_t>(PutCp437AsUtf8(cp437, start) - start);
}

void TerminalConsole::PutByte(char byte) {
  if (buffered_ == kConsoleBufferSize) HandOver();
  buffer_[buffered_++] = byte;
}

}  // namespace net_tree
