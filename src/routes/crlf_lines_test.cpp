#include "routes/crlf_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace net_tree {
namespace {

std::string Joined(const std::vector<std::string_view>& lines) {
  std::string text;
  for (const std::string_view line : lines) (text += line) += "\r\n";
  return text;
}

// `text` handed over in pieces of `piece_size` bytes (the last one shorter).
bool MatchesInPieces(const std::vector<std::string_view>& lines, std::string_view text,
                     std::size_t piece_size) {
  CrLfLinesMatcher<std::vector<std::string_view>> matcher(lines);
  for (std::size_t at = 0; at < text.size(); at += piece_size) {
    matcher.Take(text.substr(at, piece_size));
  }
  return matcher.Matched();
}

// Texts near the lines joined: the text itself, one byte more or less, each byte changed, LF
// line ends, nothing.
std::vector<std::string> TextsNear(const std::string& joined) {
  std::vector<std::string> texts = {joined, joined + "\r\n", joined + "x", "", "\r\n"};
  if (!joined.empty()) texts.push_back(joined.substr(0, joined.size() - 1));
  for (std::size_t at = 0; at < joined.size(); ++at) {
    std::string changed = joined;
    changed[at] = changed[at] == 'x' ? 'y' : 'x';
    texts.push_back(changed);
  }
  std::string lf_only = joined;
  std::erase(lf_only, '\r');
  texts.push_back(lf_only);
  return texts;
}

// The matcher stands for a comparison with the lines joined, each ended by CR LF, wherever the
// pieces it is given begin and end.
TEST(CrLfLinesMatcher, MatchesOnlyTheLinesJoinedWithTheirEnds) {
  const std::vector<std::vector<std::string_view>> line_sets = {
      {}, {""}, {"", ""}, {"a"}, {"ab", "", "c"}, {"    1", "    1    2", "    1    2  -12"},
  };
  for (const std::vector<std::string_view>& lines : line_sets) {
    const std::string joined = Joined(lines);
    for (const std::string& text : TextsNear(joined)) {
      for (const std::size_t piece_size : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                           std::size_t{7}, std::max<std::size_t>(text.size(), 1)}) {
        SCOPED_TRACE("lines [" + joined + "], text [" + text + "], pieces of " +
                     std::to_string(piece_size));
        EXPECT_EQ(MatchesInPieces(lines, text, piece_size), text == joined);
      }
    }
  }
}

}  // namespace
}  // namespace net_tree
