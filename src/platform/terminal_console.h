// The terminal console: rows of a fixed width on standard output (a terminal or whatever else it
// is), shown as UTF-8, CP437 or ASCII.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/console.h"

namespace net_tree {

/// The characters the console shows its CP437 text in: UTF-8, the CP437 bytes themselves, or
/// ASCII (the tree's connectors as '-', '|', '+' and '`', other bytes from 0x80 up as '?').
enum class ConsoleCharset { kUtf8, kCp437, kAscii };

/// Console width: COLUMNS when it holds a whole number above 0, else the terminal's column
/// count when standard output is a terminal that reports one above 0, else 80.
int ChooseConsoleWidth(const char* columns_variable, std::optional<int> terminal_columns);

/// Rows of a fixed width, counted in characters; CP437 shown in `charset`; output buffered until
/// Flush. A row filled exactly is a pending wrap: the next EndLine ends it with one line break
/// and the next piece starts a new row. The clear-screen sequence is sent only to a terminal.
class TerminalConsole : public Console {
 public:
  TerminalConsole(ByteSink& out, ByteSink& err, int width, bool is_terminal,
                  ConsoleCharset charset = ConsoleCharset::kUtf8);
  ~TerminalConsole() override;

  void Clear() override;
  void Write(std::string_view piece) override;
  // Kept for speed: vs one Write per piece, saves deep 3.5 M instructions, 7 % of a whole run.
  void WritePieces(std::string_view text, std::span<const PieceRun> runs) override;
  void EndLine() override;
  void Flush() override;
  void WriteErrorStream(std::string_view line) override;
  void SendToErrorStream() override;

 private:
  ByteSink* out_;
  ByteSink& err_;
  std::size_t width_;
  bool is_terminal_;
  ConsoleCharset charset_;

  // A small block, reused for all the text, that text is converted into directly; buffered_
  // bytes of it are in use.
  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  void Put(std::string_view cp437);
  void PutInBlock(std::string_view cp437);
  char* PutInCharset(std::string_view cp437, char* next) const;
  void PutByte(char byte);
  // Characters in the current row. A row filled exactly (column_ == width_) is a pending wrap:
  // no piece fits in it any more.
  std::size_t column_ = 0;
};

}  // namespace net_tree
