// The real platform: the terminal (or whatever standard output is), the current directory and
// the system shell.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/command_runner.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace net_tree {

/// Where console bytes go: a file descriptor for the program, a string in tests.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// Writes all bytes; returns 0 or an errno value.
  virtual int Write(const char* data, std::size_t size) = 0;
};

/// Console width: COLUMNS when it holds a whole number above 0, else the terminal's column
/// count when standard output is a terminal that reports one above 0, else 80.
int ChooseConsoleWidth(const char* columns_variable, std::optional<int> terminal_columns);

/// CP437 bytes as UTF-8: bytes below 0x80 unchanged, every byte from 0x80 up as its glyph.
std::string Cp437ToUtf8(std::string_view cp437);

/// Rows of a fixed width, counted in characters; CP437 shown as UTF-8; output buffered until
/// Flush. A row filled exactly is a pending wrap: the next EndLine ends it with one line break
/// and the next piece starts a new row. The clear-screen sequence is sent only to a terminal.
class TerminalConsole : public Console {
 public:
  TerminalConsole(ByteSink& out, ByteSink& err, int width, bool is_terminal);
  ~TerminalConsole() override;

  void Clear() override;
  void WritePieces(std::string_view text, std::span<const std::size_t> piece_sizes) override;
  void EndLine() override;
  void Flush() override;
  void WriteErrorStream(std::string_view line) override;

 private:
  ByteSink& out_;
  ByteSink& err_;
  int width_;
  bool is_terminal_;
  void StartNewRow();
  void FlushWhenFull();

  // A fixed block that text is converted into directly; buffered_ bytes of it are in use.
  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  void Put(std::string_view cp437);
  void WriteLongPiece(std::string_view piece);
  void PutByte(char byte);
  // Characters in the current row; a row filled exactly waits in `pending_wrap_`.
  int column_ = 0;
  bool pending_wrap_ = false;
};

/// Writes to a file descriptor, retrying short writes and EINTR.
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  int Write(const char* data, std::size_t size) override;

 private:
  int fd_;
};

/// Files in the current directory, through open/read/write/close/unlink.
class PosixFileSystem : public FileSystem {
 public:
  int OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
  int CreateForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) override;
  int Delete(std::string_view name) override;
};

/// Runs the command line through /bin/sh -c with LC_ALL=C added to the child's environment
/// only (the tree relies on byte order, and a locale's collation passes over blanks). The
/// child's standard error is discarded; a shell status of 128 + N counts as ended by signal N.
class PosixCommandRunner : public CommandRunner {
 public:
  void Run(std::string_view command_line, Site site) override;
};

}  // namespace net_tree
