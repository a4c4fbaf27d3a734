// The temporary files of the route phase, read back, hold lines ended as the program's
// output files end them, with CR LF.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/files.h"

namespace net_tree {

/// The lines of a text, each ended by CR LF, one after the other.
class CrLfLineSplitter {
 public:
  explicit CrLfLineSplitter(std::string_view text) : rest_(text) {}

  /// The next line, none when what is left holds no CR LF.
  std::optional<std::string_view> Next() {
    const std::size_t end = rest_.find(OutputFile::kLineEnd);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + OutputFile::kLineEnd.size());
    return line;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

/// Whether a text, taken piece by piece, is `lines` in turn, each ended by CR LF, and nothing
/// more: what CrLfLineSplitter finds in a text that holds just these lines, for lines that hold
/// no CR LF. `Lines` has size() and operator[] giving each line as a view; they must outlive
/// the matcher.
template <typename Lines>
class CrLfLinesMatcher {
 public:
  explicit CrLfLinesMatcher(const Lines& lines) : lines_(lines) {}

  void Take(std::string_view piece) {
    while (!piece.empty() && same_) {
      if (line_ == lines_.size()) {
        same_ = false;  // more than the lines
        return;
      }
      const std::string_view expected = Segment().substr(offset_);
      const std::size_t length = std::min(expected.size(), piece.size());
      same_ = piece.substr(0, length) == expected.substr(0, length);
      piece.remove_prefix(length);
      offset_ += length;
      if (offset_ == Segment().size()) NextSegment();
    }
  }

  /// True when every piece taken matched and the lines are complete.
  bool Matched() const { return same_ && line_ == lines_.size(); }

 private:
  // The line being matched, or its line end; an empty line is passed over with no byte taken.
  std::string_view Segment() const {
    return in_line_end_ ? OutputFile::kLineEnd : std::string_view(lines_[line_]);
  }
  void NextSegment() {
    offset_ = 0;
    in_line_end_ = !in_line_end_;
    if (!in_line_end_) ++line_;
  }

  const Lines& lines_;
  std::size_t line_ = 0;
  std::size_t offset_ = 0;  // into the segment
  bool in_line_end_ = false;
  bool same_ = true;
};

}  // namespace net_tree
