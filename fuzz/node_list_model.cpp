/*
 * Predicts, from the bytes of a node list alone, how a run must end and what it must report and
 * draw. SplitNodeLines cuts the bytes into lines; PredictRun turns each line into a table entry or
 * a report and, once the end marker was seen, follows each entry's servers to the root. Reports
 * are appended as they arise, those from reading before those from tracing. The first failure
 * returns at once and keeps the reports gathered so far.
 */
#include "node_list_model.h"

#include <optional>
#include <set>
#include <unordered_map>

#include "nodelist/modem.h"
#include "nodelist/numeric_field.h"
#include "platform/failure.h"

namespace net_tree {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = '\x1A';
constexpr std::size_t kMaxLineLength = 255;
constexpr std::string_view kEndMarker = "!EOF";

constexpr std::size_t kEntryCapacity = 1000;
// The root itself has level 1, so level 20 is reached after 19 steps from server to server.
constexpr std::int16_t kMaxLevel = 20;
constexpr std::int16_t kRoot = 1;
// The widest node numbers that keep the four positions of keys and cells.
constexpr std::int16_t kHighestNodeNumber = 9999;
constexpr std::int16_t kLowestNodeNumber = -999;

constexpr int kOverflow = 6;
constexpr int kIndexOutOfRange = 9;
constexpr int kInputPastEnd = 62;

// Reads the line that starts at `position`, which lies inside `bytes`, and leaves `position` on
// the first byte of the next line.
std::string ReadOneLine(std::string_view bytes, std::size_t& position) {
  std::string line;
  bool ended_by_carriage_return = false;
  while (position < bytes.size()) {
    const char c = bytes[position++];
    // A CR right behind a LF is kept as text: "A\rB" ends after "A", while "A\n\rB" stays one
    // line.
    if (c == kCarriageReturn && (line.empty() || line.back() != kLineFeed)) {
      ended_by_carriage_return = true;
      break;
    }
    line.push_back(c);
    // The rest of a longer line comes out as the next line, on the next call.
    if (line.size() == kMaxLineLength) break;
  }
  // This CR must be consumed here, even when the full piece ends with a LF; left in place, it
  // would make the next call return an extra empty line.
  if (!ended_by_carriage_return && line.size() == kMaxLineLength && position < bytes.size() &&
      bytes[position] == kCarriageReturn) {
    ++position;
    ended_by_carriage_return = true;
  }
  if (ended_by_carriage_return) {
    while (position < bytes.size() && bytes[position] == kLineFeed) ++position;
  }
  return line;
}

// Columns `first` to `last` (1-based) as far as the line reaches.
std::string_view ColumnsOf(std::string_view line, std::size_t first, std::size_t last) {
  // Without this check, substr would throw for a line that ends well before column `first`.
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

std::string NoServerReport(std::int16_t node) {
  return "<Error> Node " + FourPositionField(node) + ": No Server listed";
}

std::string OutOfRangeReport(std::int16_t node) {
  return "<Error> Node " + FourPositionField(node) + ": Node number out of range";
}

std::string DuplicateReport(std::int16_t node) {
  return "<Error> Node " + FourPositionField(node) + ": Duplicated in the BBSLIST";
}

std::string InvalidConnectReport(std::int16_t node, std::int16_t last_reached,
                                 std::int16_t missing_server) {
  return "<Error> Node " + FourPositionField(node) + ": Invalid connect between node " +
         FourPositionField(last_reached) + " and unknown node " + FourPositionField(missing_server);
}

std::string CircularConnectReport(std::int16_t node, std::int16_t reached_again) {
  return "<Error> Node " + FourPositionField(node) + ": Circular connect through node " +
         FourPositionField(reached_again);
}

// The entry of one node line; nullopt when a numeric field overflows.
std::optional<ModelEntry> EntryOfLine(std::string_view line) {
  ModelEntry entry;
  try {
    entry.node_number = ParseNumericField(ColumnsOf(line, 2, 5), Site::kNodeNumberField);
    // The root's server field is not read at all, so an overflow there is no failure, and its
    // server stays 0, which is where TraceOne stops.
    if (entry.node_number != kRoot) {
      entry.server = ParseNumericField(ColumnsOf(line, 71, 74), Site::kServerField);
    }
  } catch (const Failure&) {
    return std::nullopt;
  }
  entry.modem_code = ClassifyModem(ColumnsOf(line, 60, 65));
  return entry;
}

// The report that turns the entry away, or empty text when it joins the table.
std::string RejectionOf(const ModelEntry& entry, const std::set<std::int16_t>& held) {
  // The order decides which single report a line gets: node 12000 without a server is reported for
  // the missing server, not for its range.
  if (entry.server == 0 && entry.node_number != kRoot) return NoServerReport(entry.node_number);
  if (entry.node_number > kHighestNodeNumber || entry.node_number < kLowestNodeNumber) {
    return OutOfRangeReport(entry.node_number);
  }
  if (held.contains(entry.node_number)) return DuplicateReport(entry.node_number);
  return {};
}

// Follows the servers from `entry` to the root; gives the level, or 0 and adds a report.
std::int16_t TraceOne(const ModelEntry& entry, const std::vector<ModelEntry>& table,
                      const std::unordered_map<std::int16_t, std::size_t>& index_of,
                      std::vector<std::string>& reports) {
  // Starting with the entry itself catches a loop back to it: for 5 -> 7 -> 5 the second 5 is
  // refused and reported. Since no number passes twice, the walk ends after at most one step per
  // table entry.
  std::set<std::int16_t> passed = {entry.node_number};
  const ModelEntry* current = &entry;
  std::int16_t level = 1;
  // Server 0 means the root here, because RejectionOf keeps other entries without a server out of
  // the table.
  while (current->server != 0) {
    const auto next = index_of.find(current->server);
    if (next == index_of.end()) {
      reports.push_back(
          InvalidConnectReport(entry.node_number, current->node_number, current->server));
      return 0;
    }
    current = &table[next->second];
    if (!passed.insert(current->node_number).second) {
      reports.push_back(CircularConnectReport(entry.node_number, current->node_number));
      return 0;
    }
    ++level;
  }
  return level;
}

// Levels for the entries whose route reaches the root; the others are reported and left out.
std::vector<ModelEntry> TraceAndPrune(const std::vector<ModelEntry>& table,
                                      std::vector<std::string>& reports) {
  std::unordered_map<std::int16_t, std::size_t> index_of;
  for (std::size_t i = 0; i < table.size(); ++i) index_of[table[i].node_number] = i;
  std::vector<ModelEntry> kept;
  // Each entry is traced through the whole table, not through `kept`, so one missing server yields
  // a report for every entry whose route runs into it.
  for (const ModelEntry& entry : table) {
    const std::int16_t level = TraceOne(entry, table, index_of, reports);
    if (level == 0) continue;
    kept.push_back(entry);
    kept.back().level = level;
  }
  return kept;
}

bool HasRouteTooDeep(const std::vector<ModelEntry>& entries) {
  for (const ModelEntry& entry : entries) {
    if (entry.level > kMaxLevel) return true;
  }
  return false;
}

}  // namespace

ModelNodeLines SplitNodeLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(kEndOfFile));
  ModelNodeLines node_lines;
  std::size_t position = 0;
  while (position < bytes.size()) {
    std::string line = ReadOneLine(bytes, position);
    // Just the start of the line counts, so text behind the marker does not matter.
    if (line.starts_with(kEndMarker)) {
      node_lines.has_end_marker = true;
      return node_lines;
    }
    node_lines.lines.push_back(std::move(line));
  }
  return node_lines;
}

std::string FourPositionField(std::int32_t value) {
  const std::string digits = std::to_string(value);
  // 7 becomes "   7" and -999 fits exactly, while 12000 becomes "%12000 ".
  if (digits.size() > 4) return "%" + digits + " ";
  return std::string(4 - digits.size(), ' ') + digits;
}

ExpectedRun PredictRun(const ModelNodeLines& node_lines) {
  ExpectedRun run;
  std::vector<ModelEntry> table;
  std::set<std::int16_t> held;
  for (const std::string& line : node_lines.lines) {
    // A full table fails on any further node line, before its fields are read.
    if (table.size() == kEntryCapacity) {
      run.status = kIndexOutOfRange;
      return run;
    }
    const std::optional<ModelEntry> entry = EntryOfLine(line);
    if (!entry) {
      run.status = kOverflow;
      return run;
    }
    std::string rejection = RejectionOf(*entry, held);
    if (!rejection.empty()) {
      run.reports.push_back(std::move(rejection));
      continue;
    }
    table.push_back(*entry);
    // Numbers of rejected lines are not held, so a later valid line with the same number still
    // joins the table.
    held.insert(entry->node_number);
  }
  // Checked after all lines, so rejections are reported before this failure, but no route is
  // traced.
  if (!node_lines.has_end_marker) {
    run.status = kInputPastEnd;
    return run;
  }
  std::vector<ModelEntry> kept = TraceAndPrune(table, run.reports);
  run.tree_gap_written = true;
  // Tracing is complete by now, so even this failure has all reports; `drawn` stays empty.
  if (HasRouteTooDeep(kept)) {
    run.status = kIndexOutOfRange;
    run.left_over = LeftOver::kRouteKeyFile;
    return run;
  }
  run.drawn = std::move(kept);
  return run;
}

}  // namespace net_tree
