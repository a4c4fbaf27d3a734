#include "platform/line_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/interruption.h"

namespace net_tree {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = '\x1A';
// A node list of 1000 lines takes a few reads; the program's memory stays small.
constexpr std::size_t kChunkSize = std::size_t{16} * 1024;

// A CR ends the line unless the line so far ends with a LF.
bool EndsLine(const std::string& line, char c) {
  return c == kCarriageReturn && (line.empty() || line.back() != kLineFeed);
}

}  // namespace

LineReader::LineReader(ByteReader& source) : source_(source) {}

void LineReader::EndLinesAtLineFeeds() {
  line_feeds_end_lines_ = true;
  max_line_length_ = 4 * kMaxLineLength;
}

bool LineReader::Next(std::string_view& line, int& error) {
  // Before each line, so that nothing read after a signal is acted on.
  ThrowIfInterrupted();
  error = 0;
  if (TakeBufferedLine(line)) return true;
  if (!AssembleLine(error)) return false;
  line = line_;
  return true;
}

bool LineReader::NextInto(std::string& line, int& error) {
  std::string_view next;
  if (!Next(next, error)) return false;
  line.assign(next);
  return true;
}

bool LineReader::AssembleLine(int& error) {
  std::string& line = line_;
  line.clear();
  if (!SkipPendingLineEnd(error)) return false;
  char c = 0;
  if (!Peek(c, error)) return false;
  file_line_ = line_ends_ + 1;
  // Whole runs of ordinary characters are taken from the buffer at once; only a CR stops the
  // scan (a Ctrl-Z never reaches the buffer).
  while (position_ < buffer_.size() || Refill(error)) {
    const std::size_t limit =
        std::min(buffer_.size(), position_ + (max_line_length_ - line.size()));
    const std::size_t stop = RunEnd(limit);
    line.append(buffer_.substr(position_, stop - position_));
    position_ = stop;
    if (line.size() == max_line_length_) return FullPiece();
    if (stop == buffer_.size()) continue;
    if (line_feeds_end_lines_) return EndLineAt(buffer_[position_++]);
    ++position_;
    if (EndsLine(line, kCarriageReturn)) {
      ++line_ends_;
      pending_ = Pending::kLineFeeds;
      return true;
    }
    line.push_back(kCarriageReturn);
    if (line.size() == max_line_length_) return FullPiece();
  }
  return error == 0;
}

// Where LFs end lines too: a CR or a LF ends the line, and a CR takes one LF after it.
bool LineReader::EndLineAt(char line_end) {
  ++line_ends_;
  pending_ = line_end == kCarriageReturn ? Pending::kOneLineFeed : Pending::kNothing;
  return true;
}

// The common case of a CP437 list at once: the line and its ending CR lie in the buffer, behind
// the LFs that follow the line before, and are handed out where they lie; a list of 10,000
// lines spends a tenth of its reading gathering them otherwise. Anything else is left to the
// full rules of AssembleLine, which give the same line. Against those rules alone: 1.3 of 34
// million instructions, 1 to 2 % of a run of 10,000 lines (paired, within the noise).
bool LineReader::TakeBufferedLine(std::string_view& line) {
  if (line_feeds_end_lines_ || pending_ == Pending::kCarriageReturnAfterFullPiece) return false;
  std::size_t begin = position_;
  if (pending_ == Pending::kLineFeeds) {
    while (begin < buffer_.size() && buffer_[begin] == kLineFeed) ++begin;
  }
  if (begin == buffer_.size()) return false;  // the next bytes are still to be read
  // A CR past a full line's length belongs to a later piece.
  const std::size_t limit = std::min(buffer_.size(), begin + max_line_length_);
  const char* data = buffer_.data();
  const void* carriage_return = std::memchr(data + begin, kCarriageReturn, limit - begin);
  if (carriage_return == nullptr) return false;
  const auto stop = static_cast<std::size_t>(static_cast<const char*>(carriage_return) - data);
  if (stop > begin && buffer_[stop - 1] == kLineFeed) return false;  // an ordinary CR
  line = std::string_view(data + begin, stop - begin);
  position_ = stop + 1;
  file_line_ = ++line_ends_;
  pending_ = Pending::kLineFeeds;
  return true;
}

// The first CR (or LF, where LFs end lines) from the current position on, or `limit`.
std::size_t LineReader::RunEnd(std::size_t limit) const {
  const char* begin = buffer_.data() + position_;
  if (line_feeds_end_lines_) {
    const char* const end = buffer_.data() + limit;
    return static_cast<std::size_t>(
        std::find_if(begin, end, [](char c) { return c == kCarriageReturn || c == kLineFeed; }) -
        buffer_.data());
  }
  const void* carriage_return = std::memchr(begin, kCarriageReturn, limit - position_);
  if (carriage_return == nullptr) return limit;
  return position_ + static_cast<std::size_t>(static_cast<const char*>(carriage_return) - begin);
}

bool LineReader::FullPiece() {
  pending_ = Pending::kCarriageReturnAfterFullPiece;
  return true;
}

// The line end that follows a line is consumed only when the next line is asked for, so that
// a read failure there is reported by that request.
bool LineReader::SkipPendingLineEnd(int& error) {
  char c = 0;
  if (pending_ == Pending::kCarriageReturnAfterFullPiece) {
    // A CR right after a full piece ends that piece rather than giving an empty line.
    if (Peek(c, error) && (c == kCarriageReturn || (line_feeds_end_lines_ && c == kLineFeed))) {
      ++position_;
      ++line_ends_;
      pending_ = !line_feeds_end_lines_ ? Pending::kLineFeeds
                 : c == kCarriageReturn ? Pending::kOneLineFeed
                                        : Pending::kNothing;
    }
    if (error != 0) return false;
  }
  if (pending_ == Pending::kLineFeeds) {
    while (Peek(c, error) && c == kLineFeed) ++position_;
    if (error != 0) return false;
  }
  if (pending_ == Pending::kOneLineFeed) {
    if (Peek(c, error) && c == kLineFeed) ++position_;
    if (error != 0) return false;
  }
  pending_ = Pending::kNothing;
  return true;
}

bool LineReader::Peek(char& c, int& error) {
  if (position_ == buffer_.size() && !Refill(error)) return false;
  c = buffer_[position_];
  return true;
}

bool LineReader::Refill(int& error) {
  if (ended_) return false;
  // Before each block, so that a file of any size stops soon after a signal.
  ThrowIfInterrupted();
  // The chunk is made once and read into again by every refill.
  if (!chunk_) chunk_ = std::make_unique_for_overwrite<char[]>(kChunkSize);
  int read_error = 0;
  const std::size_t count = source_.Read(chunk_.get(), kChunkSize, read_error);
  buffer_ = std::string_view(chunk_.get(), count);
  position_ = 0;
  EndAtControlZ();
  NoteLineEnds();
  if (read_error != 0) {
    error = read_error;
    return false;
  }
  if (count == 0) ended_ = true;
  return !buffer_.empty();
}

// Each chunk is searched only until the first of each line end has been seen.
void LineReader::NoteLineEnds() {
  const auto holds = [this](char c) {
    return std::memchr(buffer_.data(), c, buffer_.size()) != nullptr;
  };
  if (!saw_carriage_return_) saw_carriage_return_ = holds(kCarriageReturn);
  if (!saw_line_feed_) saw_line_feed_ = holds(kLineFeed);
}

// Ctrl-Z ends the file: the buffer stops before it, and nothing after it is read.
void LineReader::EndAtControlZ() {
  const void* end_of_file = std::memchr(buffer_.data(), kEndOfFile, buffer_.size());
  if (end_of_file == nullptr) return;
  buffer_ = buffer_.substr(
      0, static_cast<std::size_t>(static_cast<const char*>(end_of_file) - buffer_.data()));
  ended_ = true;
}

}  // namespace net_tree
