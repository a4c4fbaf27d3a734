#include "platform/posix_platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "text/fields.h"

namespace net_tree {

namespace {

constexpr int kDefaultConsoleWidth = 80;
constexpr std::size_t kConsoleFlushThreshold = 64 * 1024;
// Room for the threshold and the longest form of one more piece of that size.
constexpr std::size_t kConsoleBufferSize = 4 * kConsoleFlushThreshold;
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
constexpr std::string_view kLocaleVariable = "LC_ALL=";
constexpr const char* kShellPath = "/bin/sh";

// Unicode code points of the CP437 characters 0x80 to 0xFF.
// clang-format off
constexpr std::array<char32_t, 128> kCp437HighHalf = {
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// The UTF-8 form of one CP437 byte: one byte below 0x80, else two or three (every CP437 code
// point lies below U+10000).
struct Utf8Glyph {
  std::array<char, 3> bytes;
  std::uint8_t length;
};

constexpr Utf8Glyph EncodeUtf8(char32_t code_point) {
  if (code_point < 0x80) return {{static_cast<char>(code_point), 0, 0}, 1};
  if (code_point < 0x800) {
    return {{static_cast<char>(0xC0 | (code_point >> 6)),
             static_cast<char>(0x80 | (code_point & 0x3F)), 0},
            2};
  }
  return {{static_cast<char>(0xE0 | (code_point >> 12)),
           static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)),
           static_cast<char>(0x80 | (code_point & 0x3F))},
          3};
}

constexpr std::array<Utf8Glyph, 256> MakeUtf8ByByte() {
  std::array<Utf8Glyph, 256> glyphs{};
  for (std::size_t byte = 0; byte < 0x80; ++byte) glyphs[byte] = EncodeUtf8(char32_t(byte));
  for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
    glyphs[byte] = EncodeUtf8(kCp437HighHalf[byte - 0x80]);
  }
  return glyphs;
}

constexpr std::array<Utf8Glyph, 256> kUtf8ByByte = MakeUtf8ByByte();

// Converts into room for three bytes per character.
char* PutCp437AsUtf8(std::string_view cp437, char* next) {
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      *next++ = c;
      continue;
    }
    const Utf8Glyph& glyph = kUtf8ByByte[byte];
    std::memcpy(next, glyph.bytes.data(), glyph.bytes.size());
    next += glyph.length;
  }
  return next;
}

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

// Writes all bytes to `fd`, through short writes and interruptions; returns 0 or errno.
int WriteAllToFd(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

class FdReader : public ByteReader {
 public:
  explicit FdReader(int fd) : fd_(fd) {}
  ~FdReader() override { ::close(fd_); }
  FdReader(const FdReader&) = delete;
  FdReader& operator=(const FdReader&) = delete;

  std::size_t Read(char* buffer, std::size_t size, int& error) override {
    while (true) {
      const ssize_t count = ::read(fd_, buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) {
        error = errno;
        return 0;
      }
    }
  }

 private:
  int fd_;
};

class FdWriter : public ByteWriter {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  ~FdWriter() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FdWriter(const FdWriter&) = delete;
  FdWriter& operator=(const FdWriter&) = delete;

  int Write(const char* data, std::size_t size) override {
    assert(fd_ >= 0 && "write after close");
    return WriteAllToFd(fd_, data, size);
  }

  int Close() override {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The child's environment: ours, with LC_ALL=C in place of any LC_ALL of our own.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (!variable.starts_with(kLocaleVariable)) environment.emplace_back(variable);
  }
  // LC_ALL=C: the tree relies on byte order, and a locale's collation passes over blanks.
  environment.emplace_back("LC_ALL=C");
  return environment;
}

// The null-terminated pointer array that posix_spawn takes, over strings that outlive it.
std::vector<char*> PointerArray(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The child's standard error goes to /dev/null: the error trap's line is the one report of a
// failure, and the shell would add its own ("sort: not found", "Killed").
class QuietStandardError {
 public:
  QuietStandardError() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  ~QuietStandardError() { ::posix_spawn_file_actions_destroy(&actions_); }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// A shell reports a command that a signal ended as the status 128 + the signal number.
constexpr int kShellSignalStatusBase = 128;

std::optional<int> SignalThatEnded(int status) {
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  if (!WIFEXITED(status)) return std::nullopt;
  const int signal = WEXITSTATUS(status) - kShellSignalStatusBase;
  if (signal > 0 && signal < NSIG) return signal;
  return std::nullopt;
}

int WaitForChild(pid_t child, int& status) {
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

int ChooseConsoleWidth(const char* columns_variable, std::optional<int> terminal_columns) {
  if (const std::optional<int> columns = PositiveWholeNumber(columns_variable)) return *columns;
  if (terminal_columns && *terminal_columns > 0) return *terminal_columns;
  return kDefaultConsoleWidth;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string utf8(3 * cp437.size(), '\0');
  utf8.resize(static_cast<std::size_t>(PutCp437AsUtf8(cp437, utf8.data()) - utf8.data()));
  return utf8;
}

TerminalConsole::TerminalConsole(ByteSink& out, ByteSink& err, int width, bool is_terminal)
    : out_(out), err_(err), width_(width), is_terminal_(is_terminal) {
  buffer_ = std::make_unique_for_overwrite<char[]>(kConsoleBufferSize);
  assert(width_ > 0 && "console width must be positive");
}

// Never throws: what is still buffered is handed over once, and a refusal is passed over.
TerminalConsole::~TerminalConsole() {
  if (buffered_ != 0) (void)out_.Write(buffer_.get(), buffered_);
}

void TerminalConsole::Clear() {
  if (is_terminal_) Put(kClearScreen);
  column_ = 0;
  pending_wrap_ = false;
}

// Pieces that fit their rows are gathered into runs, and each run is converted at once.
void TerminalConsole::WritePieces(std::string_view text, std::span<const std::size_t> piece_sizes) {
  std::size_t run_begin = 0;
  std::size_t offset = 0;
  const auto put_run = [&] {
    Put(text.substr(run_begin, offset - run_begin));
    run_begin = offset;
  };
  for (const std::size_t size : piece_sizes) {
    if (size == 0) continue;
    // A pending wrap leaves no room, so the piece starts on the next row.
    if (pending_wrap_ || (column_ > 0 && size > static_cast<std::size_t>(width_ - column_))) {
      put_run();
      StartNewRow();
    }
    if (size <= static_cast<std::size_t>(width_ - column_)) {
      column_ += static_cast<int>(size);
      // A full row is left open: the next EndLine or piece moves on from it.
      pending_wrap_ = column_ == width_;
      offset += size;
      continue;
    }
    put_run();
    WriteLongPiece(text.substr(offset, size));
    offset += size;
    run_begin = offset;
  }
  put_run();
  FlushWhenFull();
}

// A piece longer than a whole row, from the start of a row, is split at the row ends.
void TerminalConsole::WriteLongPiece(std::string_view piece) {
  while (!piece.empty()) {
    if (pending_wrap_) StartNewRow();
    const auto take = std::min(piece.size(), static_cast<std::size_t>(width_ - column_));
    Put(piece.substr(0, take));
    piece.remove_prefix(take);
    column_ += static_cast<int>(take);
    pending_wrap_ = column_ == width_;
  }
}

void TerminalConsole::EndLine() {
  StartNewRow();
  FlushWhenFull();
}

void TerminalConsole::Flush() {
  if (buffered_ == 0) return;
  const int error = out_.Write(buffer_.get(), buffered_);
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

// Text is converted straight into the block; a piece that would not fit flushes first.
void TerminalConsole::Put(std::string_view cp437) {
  while (!cp437.empty()) {
    const std::size_t take = std::min(cp437.size(), kConsoleFlushThreshold);
    if (buffered_ + 3 * take > kConsoleBufferSize) Flush();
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
  pending_wrap_ = false;
}

void TerminalConsole::FlushWhenFull() {
  if (buffered_ >= kConsoleFlushThreshold) Flush();
}

int FdSink::Write(const char* data, std::size_t size) { return WriteAllToFd(fd_, data, size); }

int PosixFileSystem::OpenForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  if (S_ISDIR(status.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  reader = std::make_unique<FdReader>(fd);
  return 0;
}

int PosixFileSystem::CreateForWriting(std::string_view name, std::unique_ptr<ByteWriter>& writer) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  writer = std::make_unique<FdWriter>(fd);
  return 0;
}

int PosixFileSystem::Delete(std::string_view name) {
  const std::string path(name);
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

void PosixCommandRunner::Run(std::string_view command_line, Site site) {
  const std::string command(command_line);
  std::vector<std::string> arguments = {"sh", "-c", command};
  std::vector<std::string> environment = ChildEnvironment();
  const std::vector<char*> argv = PointerArray(arguments);
  const std::vector<char*> envp = PointerArray(environment);
  const auto failed = [&](const std::string& what) {
    return Failure(ErrorNumber::kCommandFailed, site, what);
  };

  const QuietStandardError quiet;
  pid_t child = 0;
  if (const int error =
          ::posix_spawn(&child, kShellPath, quiet.actions(), nullptr, argv.data(), envp.data());
      error != 0) {
    throw failed(std::string("cannot start ") + kShellPath + ": " + DescribeErrno(error));
  }
  int status = 0;
  if (const int error = WaitForChild(child, status); error != 0) {
    throw failed(command + ": cannot wait for it: " + DescribeErrno(error));
  }
  if (const std::optional<int> signal = SignalThatEnded(status)) {
    throw failed(command + ": killed by signal " + std::to_string(*signal));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    throw failed(command + ": exited with status " + std::to_string(WEXITSTATUS(status)));
  }
}

}  // namespace net_tree
