/*
 * Wraps chosen parts of a finished review text in colour sequences, adding bytes around the text
 * without dropping or changing what was there. The colouring of the diff and of the node view goes
 * line by line through ForEachLine and puts a line end back only where one was read, so a last
 * line without one stays that way. The check's colouring takes a single line. Painted ends each
 * coloured part with a reset, so no colour runs on into what follows.
 */
#include "driver/review_colors.h"

#include <cstddef>
#include <string>

namespace net_tree {

namespace {

constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kGreen = "\x1b[32m";
constexpr std::string_view kYellow = "\x1b[33m";
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kErrorWord = "<Error>";

std::string Painted(std::string_view color, std::string_view text) {
  std::string painted(color);
  painted += text;
  painted += kReset;
  return painted;
}

std::string_view MarkColor(char mark) {
  switch (mark) {
    case '+':
    case '=':
      return kGreen;
    case '-':
    case '!':
      return kRed;
    case '~':
    case '*':
      return kYellow;
    default:
      return {};
  }
}

// Calls `each` with every line of `text` without its line end, and whether it is the last.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a line end `end` is npos, and substr then takes all that is left.
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    each(line, end != std::string_view::npos, text.empty());
  }
}

// The name must be followed directly by a colon, and the ending begins at ": node ", so the whole
// number has to match: "a.net:4: node 15 in the tree" is no header for node 5.
bool IsStandingHeader(std::string_view line, std::string_view list_name, int number) {
  const std::string node = ": node " + std::to_string(number);
  if (!line.starts_with(list_name) || !line.substr(list_name.size()).starts_with(':')) {
    return false;
  }
  return line.ends_with(node + " in the tree") || line.ends_with(node + " not in the tree");
}

}  // namespace

bool ColorsOn(ColorChoice choice, bool output_is_terminal, const char* no_color) {
  switch (choice) {
    case ColorChoice::kAlways:
      return true;
    case ColorChoice::kNever:
      return false;
    case ColorChoice::kAuto:
      return output_is_terminal && (no_color == nullptr || *no_color == '\0');
  }
  return false;
}

std::string ColorCheckLine(std::string_view line, std::string_view list_name) {
  const std::size_t at = line.find(kErrorWord, list_name.size());
  if (at == std::string_view::npos) return std::string(line);
  return std::string(line.substr(0, at)) + Painted(kRed, kErrorWord) +
         std::string(line.substr(at + kErrorWord.size()));
}

std::string ColorDiffText(std::string_view text) {
  std::string colored;
  ForEachLine(text, [&](std::string_view line, bool ended, bool last) {
    // The empty line is tested first because it has no line[0]; the last line is the summary,
    // whose first character may look like a mark.
    const std::string_view color = line.empty() || last ? std::string_view() : MarkColor(line[0]);
    if (color.empty()) {
      colored += line;
    } else {
      colored += Painted(color, line.substr(0, 1));
      colored += line.substr(1);
    }
    if (ended) colored += '\n';
  });
  return colored;
}

std::string ColorNodeText(std::string_view text, std::string_view list_name, int number) {
  std::string colored;
  ForEachLine(text, [&](std::string_view line, bool ended, bool /*last*/) {
    if (IsStandingHeader(line, list_name, number)) {
      colored += Painted(kBold, line);
    } else {
      colored += line;
    }
    if (ended) colored += '\n';
  });
  return colored;
}

}  // namespace net_tree
