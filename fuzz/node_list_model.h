// An independent model of what a run must make of a node list: its node lines, the exit status,
// the reports in order and the entries that the tree must draw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace net_tree {

/// The node lines of a node list split by the reading rules, up to the end marker line.
struct ModelNodeLines {
  std::vector<std::string> lines;
  bool has_end_marker = false;
};

/// Splits `bytes` into lines: a CR ends a line unless the line so far ends with a LF; the LFs
/// right after a line-ending CR are skipped; a line holds at most 255 characters and a CR right
/// after a full piece ends that piece; 0x1A or the physical end ends the file.
ModelNodeLines SplitNodeLines(std::string_view bytes);

/// A node number as the messages and tree cells show it: right-aligned in four positions, or
/// "%", the digits and one blank when it needs more.
std::string FourPositionField(std::int32_t value);

struct ModelEntry {
  std::int16_t node_number = 0;
  std::int16_t server = 0;
  std::string modem_code;
  std::int16_t level = 0;
};

/// Which files a run leaves beside "bbslist.net" and "net_tree.txt".
enum class LeftOver { kNothing, kRouteKeyFile };

struct ExpectedRun {
  int status = 0;
  /// Every report line, in the order the run writes them.
  std::vector<std::string> reports;
  /// A normal run: the entries the tree draws, in table order, with their levels.
  std::vector<ModelEntry> drawn;
  /// A failure in the route keys: the empty line before the tree has been written.
  bool tree_gap_written = false;
  LeftOver left_over = LeftOver::kNothing;
};

/// The outcome that the run must have for these node lines.
ExpectedRun PredictRun(const ModelNodeLines& node_lines);

}  // namespace net_tree
