#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/interruption.h"
#include "platform/testing/saved_signals.h"

namespace net_tree {
namespace {

// Hands out `content` at most `chunk` bytes at a time, then reports `error_at_end` (0 for a
// plain end of file).
class ChunkedReader : public ByteReader {
 public:
  ChunkedReader(std::string content, std::size_t chunk, int error_at_end = 0)
      : content_(std::move(content)), chunk_(chunk), error_at_end_(error_at_end) {}

  std::size_t Read(char* buffer, std::size_t size, int& error) override {
    const std::size_t count = std::min({size, chunk_, content_.size() - position_});
    if (count == 0) {
      error = error_at_end_;
      return 0;
    }
    std::copy_n(content_.data() + position_, count, buffer);
    position_ += count;
    return count;
  }

  int Stamp(FileStamp& stamp) override {
    stamp = {static_cast<std::int64_t>(content_.size()), 0, 0};
    return 0;
  }

  std::size_t handed_out() const { return position_; }

 private:
  std::string content_;
  std::size_t chunk_;
  int error_at_end_;
  std::size_t position_ = 0;
};

// `length` letters cycling from `first`, so that neighbouring pieces differ.
std::string Letters(std::size_t length, char first = 'a') {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    text.push_back(static_cast<char>('a' + (first - 'a' + static_cast<int>(i % 26)) % 26));
  }
  return text;
}

const std::string kCtrlZ = "\x1A";

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
  // The line of the file each line starts on: the pieces of a longer line share one.
  std::vector<std::int64_t> file_lines;
};

std::vector<LineCase> LineCases() {
  const std::string piece1 = Letters(255, 'a');
  const std::string piece2 = Letters(255, 'k');
  // Lines ended by a LF alone run on across the LFs.
  std::string lf_lines;
  for (int i = 0; i < 3; ++i) lf_lines += Letters(99, 'p') + "\n";
  return {
      {"CrLf", "A\r\nB\r\n", {"A", "B"}, {1, 2}},
      {"CrLfLfStartsTheNextLineWithoutAnEmptyOne", "A\r\n\nB\r\n", {"A", "B"}, {1, 2}},
      {"CrCrLfGivesAnEmptyLine", "A\r\r\nB", {"A", "", "B"}, {1, 2, 3}},
      {"CrAlone", "A\rB\r", {"A", "B"}, {1, 2}},
      {"LfOnlyIsPartOfTheLine", "A\nB\n", {"A\nB\n"}, {1}},
      {"LfOnlyLinesRunOnInPiecesOf255",
       lf_lines,
       {lf_lines.substr(0, 255), lf_lines.substr(255)},
       {1, 1}},
      {"CrAfterLfIsOrdinary", "A\n\rB\r", {"A\n\rB"}, {1}},
      {"CrAfterLeadingLfIsOrdinary", "\n\rX\r", {"\n\rX"}, {1}},
      {"SkippedLfsDoNotMakeTheNextCrOrdinary", "A\r\n\rB\r", {"A", "", "B"}, {1, 2, 3}},
      {"CtrlZMidLineEndsTheFile", "AB" + kCtrlZ + "CD\r\nEF\r\n", {"AB"}, {1}},
      {"CtrlZAtLineStartEndsTheFile", "A\r\n" + kCtrlZ + "B\r\n", {"A"}, {1}},
      {"CtrlZFirstGivesNoLine", kCtrlZ + "A\r\n", {}, {}},
      {"LastLineWithoutCrCounts", "A\r\nB", {"A", "B"}, {1, 2}},
      {"EmptyFileHasNoLine", "", {}, {}},
      {"LoneCrIsOneEmptyLine", "\r", {""}, {1}},
      {"LoneCrLfIsOneEmptyLine", "\r\n", {""}, {1}},
      {"Length254ThenCrLf", Letters(254) + "\r\nB\r\n", {Letters(254), "B"}, {1, 2}},
      {"LfsAfterCrLfThenEmptyLine", "A\r\n\n\n\rB", {"A", "", "B"}, {1, 2, 3}},
      {"Exactly255ThenCrLfGivesNoEmptyLine", piece1 + "\r\nB\r\n", {piece1, "B"}, {1, 2}},
      {"Exactly255AtTheEnd", piece1, {piece1}, {1}},
      {"Exactly255ThenCrLfAtTheEnd", piece1 + "\r\n", {piece1}, {1}},
      {"Exactly255ThenTwoCrs", piece1 + "\r\rB", {piece1, "", "B"}, {1, 2, 3}},
      {"Exactly255ThenLfsThenCr", piece1 + "\n\n\r", {piece1, "\n\n\r"}, {1, 1}},
      {"Length256WithCr", piece1 + "Z\r\nB", {piece1, "Z", "B"}, {1, 1, 2}},
      {"Length256WithoutCr", piece1 + "Z", {piece1, "Z"}, {1, 1}},
      {"Length510WithCr", piece1 + piece2 + "\r\nB", {piece1, piece2, "B"}, {1, 1, 2}},
      {"Length511WithCr", piece1 + piece2 + "Z\r\n", {piece1, piece2, "Z"}, {1, 1, 1}},
      {"Length511WithoutCr", piece1 + piece2 + "Z", {piece1, piece2, "Z"}, {1, 1, 1}},
      // A CR right after a full piece that ends in a LF still ends that piece: the LF lies in
      // the piece before, not in the CR's own line.
      {"CrAfterFullPieceEndingInLf", Letters(254) + "\n\rB\r", {Letters(254) + "\n", "B"}, {1, 2}},
  };
}

class LineReaderTest : public ::testing::TestWithParam<std::size_t> {};

// Left over from a longer line: nothing of it may show in the lines read into the same string.
std::string LeftOver() { return Letters(300, 'z'); }

TEST_P(LineReaderTest, ReadsTheLinesOfEveryCase) {
  for (const LineCase& c : LineCases()) {
    SCOPED_TRACE(c.name);
    ChunkedReader source(c.bytes, GetParam());
    LineReader reader(source);
    int error = 0;
    std::string line = LeftOver();
    std::vector<std::string> lines;
    std::vector<std::int64_t> file_lines;
    while (reader.NextInto(line, error)) {
      lines.push_back(line);
      file_lines.push_back(reader.file_line());
    }
    EXPECT_EQ(error, 0);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(file_lines, c.file_lines);
  }
}

std::string ChunkName(const ::testing::TestParamInfo<std::size_t>& chunk) {
  return "Chunk" + std::to_string(chunk.param);
}

INSTANTIATE_TEST_SUITE_P(, LineReaderTest,
                         ::testing::Values(std::size_t{1}, std::size_t{7}, std::size_t{64 * 1024}),
                         ChunkName);

std::vector<std::string> AllLines(const std::string& bytes, std::size_t chunk) {
  ChunkedReader source(bytes, chunk);
  LineReader reader(source);
  std::vector<std::string> lines;
  std::string line;
  int error = 0;
  while (reader.NextInto(line, error)) lines.push_back(line);
  return lines;
}

// The lines must not depend on how the file arrives: read a byte at a time and in one block,
// random text of CRs, LFs, Ctrl-Zs and runs of letters around the line length limit gives the
// same lines. Read a byte at a time, no line lies whole in the buffer and the full rules give
// every one; in one block, most are taken at once.
TEST(LineReaderRandom, ByteByByteGivesTheLinesOfOneBlock) {
  std::mt19937 random(1992);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<std::size_t> run(0, 300);
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    for (int piece = 0; piece < 30; ++piece) {
      const int k = kind(random);
      if (k < 3)
        bytes += '\r';
      else if (k < 5)
        bytes += '\n';
      else if (k == 5 && round % 4 == 0)
        bytes += '\x1A';
      else
        bytes += Letters(run(random), static_cast<char>('a' + piece % 26));
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(AllLines(bytes, 1 << 16), AllLines(bytes, 1));
  }
}

TEST(LineReaderErrors, ReadFailureInsideALineIsReported) {
  ChunkedReader source("AB", 1, EIO);
  LineReader reader(source);
  int error = 0;
  std::string line;
  EXPECT_FALSE(reader.NextInto(line, error));
  EXPECT_EQ(error, EIO);
}

TEST(LineReaderErrors, FailureAfterLineEndComesAtNextRequest) {
  ChunkedReader source("A\r", 7, EIO);
  LineReader reader(source);
  int error = 0;
  std::string line;
  ASSERT_TRUE(reader.NextInto(line, error));
  EXPECT_EQ(line, "A");
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(reader.NextInto(line, error));
  EXPECT_EQ(error, EIO);
}

// A signal noted while a file is read stops the reading before the next line is handed out,
// so that nothing read after the signal is acted on.
TEST(LineReaderInterruption, NotedSignalStopsAtTheNextLine) {
  const SavedSignals saved;
  std::string content;
  for (int i = 0; i < 10000; ++i) content += Letters(70) + "\r\n";
  ChunkedReader source(content, 4096);
  LineReader reader(source);
  int error = 0;
  std::string line;
  ASSERT_TRUE(reader.NextInto(line, error));
  const std::size_t handed_out = source.handed_out();
  NoteInterruption(SIGTERM);
  EXPECT_THROW(reader.NextInto(line, error), Interruption);
  EXPECT_EQ(source.handed_out(), handed_out);
  ForgetInterruption();
}

struct LineEndCase {
  const char* name;
  std::string bytes;
  bool line_feed_ends_only;
};

// Asked once the whole file has been read, as after a read past its end.
TEST(LineReaderLineEnds, LineFeedOnlyMeansLfWithNoCrBefore) {
  const LineEndCase cases[] = {
      {"LfLines", "A\nB\n", true},
      {"OneLf", "\n", true},
      {"CrLfLines", "A\r\nB\r\n", false},
      {"CrLines", "A\rB\r", false},
      {"OneCrAmongLfLines", "A\nB\rC\n", false},
      {"CrInALaterChunk", Letters(300) + "\n" + Letters(300) + "\r", false},
      {"NoLineEndAtAll", "ABC", false},
      {"EmptyFile", "", false},
      // What follows a Ctrl-Z is not part of the file.
      {"CrAfterCtrlZ", "A\nB" + kCtrlZ + "\r\n", true},
      {"LfAfterCtrlZ", "AB" + kCtrlZ + "\n", false},
  };
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{64 * 1024}}) {
    for (const LineEndCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in chunks of " + std::to_string(chunk));
      ChunkedReader source(c.bytes, chunk);
      LineReader reader(source);
      int error = 0;
      std::string line;
      while (reader.NextInto(line, error)) {
      }
      EXPECT_EQ(error, 0);
      EXPECT_EQ(reader.HasLineFeedEndsOnly(), c.line_feed_ends_only);
    }
  }
}

// Where LFs end lines too: a LF, a CR and a CR LF each end one line, so an empty line between
// them stays; a line holds four times as many bytes, for characters of up to four bytes each,
// and the file line counts every line end.
TEST(LineReaderLineFeedEnds, EndsLinesAtLfCrAndCrLf) {
  struct LineFeedCase {
    std::string_view name;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<std::int64_t> file_lines;
  };
  const std::string longest = Letters(4 * LineReader::kMaxLineLength);
  const LineFeedCase cases[] = {
      {"LfLines", "A\nB\n", {"A", "B"}, {1, 2}},
      {"CrLfLines", "A\r\nB\r\n", {"A", "B"}, {1, 2}},
      {"EmptyLineAfterCrLf", "A\r\n\nB", {"A", "", "B"}, {1, 2, 3}},
      {"CrAlone", "A\rB\n\rC", {"A", "B", "", "C"}, {1, 2, 3, 4}},
      {"LongestThenLf", longest + "\nB", {longest, "B"}, {1, 2}},
      {"LongerIsCut", longest + "Z\n", {longest, "Z"}, {1, 1}},
  };
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{64 * 1024}}) {
    for (const LineFeedCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in chunks of " + std::to_string(chunk));
      ChunkedReader source(c.bytes, chunk);
      LineReader reader(source);
      reader.EndLinesAtLineFeeds();
      int error = 0;
      std::string line;
      std::vector<std::string> lines;
      std::vector<std::int64_t> file_lines;
      while (reader.NextInto(line, error)) {
        lines.push_back(line);
        file_lines.push_back(reader.file_line());
      }
      EXPECT_EQ(error, 0);
      EXPECT_EQ(lines, c.lines);
      EXPECT_EQ(file_lines, c.file_lines);
    }
  }
}

}  // namespace
}  // namespace net_tree
