// Splits a byte stream into text lines by the program's reading rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace net_tree {

/// Reading rules for every text file the program reads:
/// - a CR ends a line, unless the character before it in the same line is a LF;
/// - the LFs directly after a line-ending CR are skipped, any other LF belongs to the line;
/// - a line holds at most kMaxLineLength characters: a longer physical line is cut into pieces of
///   that length, each a line of its own, and a line-ending CR right after a full piece ends
///   that piece (it gives no extra empty line);
/// - a byte 0x1A or the physical end ends the file; a last line without CR still counts.
/// Each line handed out and each block read first throws Interruption when an interrupt signal
/// is noted, so that a run stops within a line of the signal, whatever the size of the file.
class LineReader {
 public:
  static constexpr std::size_t kMaxLineLength = 255;

  explicit LineReader(ByteReader& source);

  /// From now on a LF ends a line as well, and a CR LF is one line end: the lines of a file
  /// that today's editors saved, whose characters may be up to four bytes each, so that a line
  /// holds up to four times kMaxLineLength bytes. For a list read as UTF-8, before its first
  /// line.
  void EndLinesAtLineFeeds();

  /// The next line into `line`, a view of the reader's own storage that holds until the next
  /// call: false when nothing is left, or on a read failure with `error` (errno) set; `line` is
  /// then not a line.
  bool Next(std::string_view& line, int& error);
  /// The next line copied into `line`, whose storage is reused from line to line, as Next.
  bool NextInto(std::string& line, int& error);
  /// True when the bytes read so far hold a LF but no CR: a file with LF line ends only, which
  /// these rules read as one long line.
  bool HasLineFeedEndsOnly() const { return saw_line_feed_ && !saw_carriage_return_; }
  /// The line of the file that the line last handed out starts on, 1 for the first: one more
  /// than the line ends before it, so that the pieces of a longer line share its number.
  std::int64_t file_line() const { return file_line_; }

 private:
  // What follows the line last handed out and is not yet consumed.
  enum class Pending { kNothing, kLineFeeds, kOneLineFeed, kCarriageReturnAfterFullPiece };

  /// A line that lies whole in the buffer, its CR included, taken at once; false when the
  /// line needs the full rules of AssembleLine, which give the same line.
  bool TakeBufferedLine(std::string_view& line);
  /// The next line by the rules, gathered in line_; false when nothing is left or a read
  /// failed.
  bool AssembleLine(int& error);
  bool SkipPendingLineEnd(int& error);
  /// Hands out a line of kMaxLineLength characters; a CR right after it ends it.
  bool FullPiece();
  /// Ends the line at `line_end`, a CR or a LF, where LFs end lines.
  bool EndLineAt(char line_end);
  /// Cuts the buffer at a Ctrl-Z, after which nothing is read.
  void EndAtControlZ();
  /// The next byte without consuming it; false at the end of the file or on a read failure.
  bool Peek(char& c, int& error);
  bool Refill(int& error);
  void NoteLineEnds();
  std::size_t RunEnd(std::size_t limit) const;

  ByteReader& source_;
  std::unique_ptr<char[]> chunk_;  // storage of the bytes read, allocated once, not cleared
  std::string_view buffer_;        // the bytes of chunk_ that the last read filled
  std::string line_;               // the line last handed out, unless it was taken at once
  std::size_t position_ = 0;
  bool ended_ = false;
  Pending pending_ = Pending::kNothing;
  bool saw_carriage_return_ = false;
  bool saw_line_feed_ = false;
  std::int64_t line_ends_ = 0;  // line-ending CRs consumed so far
  std::int64_t file_line_ = 0;
  bool line_feeds_end_lines_ = false;
  std::size_t max_line_length_ = kMaxLineLength;
};

}  // namespace net_tree
