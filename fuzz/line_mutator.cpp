/*
 * Splits a node list into lines, makes one change picked by a seeded generator and joins the lines
 * again. MutateNodeLines draws the kind of change first, then the line it works on, then the new
 * content or place. Lines from the first "!EOF" on are neither changed nor moved before a node
 * line, so the end marker keeps its place behind the node lines.
 */
#include "line_mutator.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

#include "node_list_model.h"

namespace net_tree {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kNodeColumn = 1;     // columns 2-5, 0-based start
constexpr std::size_t kModemColumn = 59;   // columns 60-65
constexpr std::size_t kServerColumn = 70;  // columns 71-74
constexpr std::size_t kFieldWidth = 4;
// 70 + 4 = 74 characters, so a fresh line ends right behind its server field.
constexpr std::size_t kNodeLineLength = kServerColumn + kFieldWidth;

constexpr std::array<std::string_view, 8> kModemKeywords = {"HST/DS", "USR/DS", "HST",  "V32",
                                                            "CmpCom", "2400",   "1200", "28800"};

using Random = std::minstd_rand;

// A last line without CR LF still counts, while a CR LF at the very end adds no empty line; a lone
// CR or LF stays inside its line.
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find(kLineEnd);
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + kLineEnd.size());
  }
  return lines;
}

// The last line gets a CR LF even if the input had none, so the text can grow under any change.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += kLineEnd;
  }
  return text;
}

// `bound` must be at least 1: with 0, `bound - 1` would wrap around to the largest size_t.
std::size_t Below(Random& random, std::size_t bound) {
  return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
}

// Mostly small numbers, so that servers name nodes that exist; now and then 0, 1 or a negative.
int SmallNodeNumber(Random& random) {
  switch (Below(random, 8)) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return -static_cast<int>(Below(random, 9)) - 1;
    default:
      return static_cast<int>(Below(random, 40)) + 1;
  }
}

// Pads a short line with blanks first: a server number put into a line of 10 characters makes it
// 74 long.
void PutField(std::string& line, std::size_t column, std::string_view text) {
  if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
  line.replace(column, text.size(), text);
}

std::string FreshNodeLine(Random& random) {
  std::string line(kNodeLineLength, ' ');
  PutField(line, kNodeColumn, FourPositionField(SmallNodeNumber(random)));
  PutField(line, kModemColumn, kModemKeywords[Below(random, kModemKeywords.size())]);
  PutField(line, kServerColumn, FourPositionField(SmallNodeNumber(random)));
  return line;
}

// The lines in front of the end marker line, which stays last.
std::size_t NodeLineCount(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with("!EOF")) return i;
  }
  return lines.size();
}

}  // namespace

bool MutateNodeLines(std::string& node_list, std::uint32_t seed) {
  Random random(seed);
  std::vector<std::string> lines = LinesOf(node_list);
  const std::size_t count = NodeLineCount(lines);
  const std::size_t choice = Below(random, 6);
  // With no node line in front of the end marker, adding a fresh one (choice 5) is the one change
  // possible.
  if (count == 0 && choice != 5) return false;
  const std::size_t target = count == 0 ? 0 : Below(random, count);
  switch (choice) {
    case 0:
      PutField(lines[target], kNodeColumn, FourPositionField(SmallNodeNumber(random)));
      break;
    case 1:
      PutField(lines[target], kServerColumn, FourPositionField(SmallNodeNumber(random)));
      break;
    case 2:
      // `count + 1` places: the last one is directly in front of the end marker, or the end of a
      // list without one.
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(Below(random, count + 1)),
                   lines[target]);
      break;
    case 3:
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(target));
      break;
    case 4:
      std::swap(lines[target], lines[Below(random, count)]);
      break;
    default:
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(Below(random, count + 1)),
                   FreshNodeLine(random));
      break;
  }
  node_list = Joined(lines);
  return true;
}

}  // namespace net_tree
