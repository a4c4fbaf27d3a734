#include "tree_check.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "check.h"
#include "node_list_model.h"

namespace net_tree {

namespace {

constexpr char kHorizontal = '\xC4';   // ─
constexpr char kBranchDown = '\xC2';   // ┬
constexpr char kCorner = '\xC0';       // └
constexpr char kBranchRight = '\xC3';  // ├
constexpr char kVertical = '\xB3';     // │
constexpr char kBlank = ' ';

constexpr std::size_t kCellWidth = 5;
constexpr std::size_t kCodeWidth = 3;
constexpr std::size_t kUnitWidth = kCellWidth + kCodeWidth;
constexpr std::size_t kMaxCells = 20;

constexpr std::array<std::string_view, 7> kModemCodes = {"{D}", "{H}", "{V}", "{C}",
                                                         "{2}", "{1}", "{?}"};

struct Cell {
  char connector = kBlank;
  /// Set for a cell that shows a node.
  std::optional<std::int16_t> node_number;
  std::string code;
};

using CellRow = std::vector<Cell>;

bool IsNodeConnector(char c) {
  return c == kHorizontal || c == kBranchDown || c == kCorner || c == kBranchRight;
}

bool StartsItsLine(char c) { return c == kCorner || c == kBranchRight; }

bool FollowsOnItsLine(char c) { return c == kHorizontal || c == kBranchDown; }

// A connector that leads down to the line below: the line below must reach up to it.
bool LeadsDown(char c) { return c == kVertical || c == kBranchRight || c == kBranchDown; }

// A connector that continues a vertical line from the line above.
bool ReachesUp(char c) { return c == kVertical || c == kBranchRight || c == kCorner; }

bool IsModemCode(std::string_view code) {
  for (std::string_view known : kModemCodes) {
    if (code == known) return true;
  }
  return false;
}

struct Place {
  std::size_t line = 0;
  std::size_t cell = 0;
};

std::string Where(Place place) {
  return "tree line " + std::to_string(place.line) + ", cell " + std::to_string(place.cell);
}

std::string Where(std::size_t line, std::size_t cell) { return Where(Place{line, cell}); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The node number of a cell's four number positions, which must hold it right-aligned with
// nothing but blanks in front, as the route keys write it.
std::int16_t NodeNumberOf(std::string_view positions, Place place) {
  std::string_view rest =
      positions.substr(std::min(positions.find_first_not_of(kBlank), positions.size()));
  const bool negative = rest.starts_with('-');
  if (negative) rest.remove_prefix(1);
  int value = 0;
  for (const char c : rest) {
    if (!IsDigit(c)) break;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (FourPositionField(value) != positions) {
    FailCheck("a node cell holds its number right-aligned in four positions",
              Where(place) + ": \"" + std::string(positions) + "\"");
  }
  return static_cast<std::int16_t>(value);
}

Cell CellOf(std::string_view unit, Place place) {
  Cell cell;
  cell.connector = unit[0];
  const std::string_view positions = unit.substr(1, kCellWidth - 1);
  cell.code = std::string(unit.substr(kCellWidth, kCodeWidth));
  if (IsNodeConnector(cell.connector)) {
    cell.node_number = NodeNumberOf(positions, place);
    if (*cell.node_number > 0 && !IsModemCode(cell.code)) {
      FailCheck("a node above 0 has a modem code", Where(place));
    }
    if (*cell.node_number <= 0 && cell.code != "   ") {
      FailCheck("a node of 0 or below has a blank code field", Where(place));
    }
    return cell;
  }
  if (cell.connector != kVertical && cell.connector != kBlank) {
    FailCheck("a connector column holds a box character or a blank", Where(place));
  }
  if (positions != "    " || cell.code != "   ") {
    FailCheck("a cell without a node is blank behind its connector", Where(place));
  }
  return cell;
}

CellRow CellsOf(const std::string& output_line, std::size_t line) {
  if (output_line.size() % kUnitWidth != 0) {
    FailCheck("a tree line is made of 8-character units",
              "tree line " + std::to_string(line) + ": \"" + output_line + "\"");
  }
  CellRow row;
  for (std::size_t start = 0; start < output_line.size(); start += kUnitWidth) {
    row.push_back(CellOf(std::string_view(output_line).substr(start, kUnitWidth),
                         Place{line, row.size() + 1}));
  }
  if (row.size() > kMaxCells) {
    FailCheck("a tree line has at most 20 cells", "tree line " + std::to_string(line));
  }
  return row;
}

// Line 1: the root in cell 1, then nodes on the same line.
void CheckFirstLineShape(const CellRow& row) {
  Require(!row.empty(), "a tree with more than one line has its root on line 1");
  Require(row[0].connector == kHorizontal && row[0].node_number == 1,
          "line 1 begins with the root, node 1, behind a \"─\"");
  for (std::size_t k = 1; k < row.size(); ++k) {
    if (!FollowsOnItsLine(row[k].connector)) {
      FailCheck("line 1 holds nodes behind \"─\" or \"┬\"", Where(1, k + 1));
    }
  }
}

// Every later line: a blank first cell, vertical marks or blanks, one node behind "└" or "├",
// then nodes on the same line.
void CheckLaterLineShape(const CellRow& row, std::size_t line) {
  if (row.empty()) {
    FailCheck("only a tree without nodes has an empty line", "tree line " + std::to_string(line));
  }
  if (row[0].connector != kBlank || row[0].node_number) {
    FailCheck("a later line has a blank cell 1", Where(line, 1));
  }
  std::size_t k = 1;
  while (k < row.size() && !row[k].node_number) ++k;
  if (k == row.size() || !StartsItsLine(row[k].connector)) {
    FailCheck("a later line's first node stands behind \"└\" or \"├\"", Where(line, k + 1));
  }
  for (++k; k < row.size(); ++k) {
    if (!FollowsOnItsLine(row[k].connector)) {
      FailCheck("a later line's further nodes stand behind \"─\" or \"┬\"", Where(line, k + 1));
    }
  }
}

char ConnectorAt(const CellRow& row, std::size_t cell_index) {
  return cell_index < row.size() ? row[cell_index].connector : '\0';
}

// A connector leads down exactly where the line below reaches up; the last line leads nowhere.
void CheckConnectors(const std::vector<CellRow>& rows) {
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    for (std::size_t k = 0; k < kMaxCells; ++k) {
      const bool leads_down = LeadsDown(ConnectorAt(rows[r], k));
      if (leads_down == ReachesUp(ConnectorAt(rows[r + 1], k))) continue;
      FailCheck(leads_down ? "a vertical line or branch leads to a node below"
                           : "a vertical line or corner below reaches up to a branch or line",
                Where(r + 1, k + 1) + " over " + Where(r + 2, k + 1));
    }
  }
  for (std::size_t k = 0; k < kMaxCells; ++k) {
    if (LeadsDown(ConnectorAt(rows.back(), k))) {
      FailCheck("the last line leads down to nothing", Where(rows.size(), k + 1));
    }
  }
}

// The nodes in drawing order, each with the node it hangs from: the cell before it on its line,
// or, for a node that starts its line, the cell before the nearest "┬" above it in its column.
// CheckConnectors has made sure that an unbroken vertical line leads up to that "┬".
std::vector<DrawnNode> NodesOf(const std::vector<CellRow>& rows) {
  std::vector<DrawnNode> nodes;
  std::array<std::optional<std::int16_t>, kMaxCells> branch_parent;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t k = 0; k < rows[r].size(); ++k) {
      const Cell& cell = rows[r][k];
      if (!cell.node_number) continue;
      if (k == 0) {  // the root
        nodes.push_back({*cell.node_number, std::nullopt, r + 1, k + 1, cell.code});
        continue;
      }
      const std::optional<std::int16_t> parent =
          FollowsOnItsLine(cell.connector) ? rows[r][k - 1].node_number : branch_parent[k];
      if (!parent) {
        FailCheck("a node that starts its line hangs from a branch above", Where(r + 1, k + 1));
      }
      if (cell.connector == kBranchDown) branch_parent[k] = rows[r][k - 1].node_number;
      nodes.push_back({*cell.node_number, parent, r + 1, k + 1, cell.code});
    }
  }
  return nodes;
}

}  // namespace

std::vector<DrawnNode> ReadDrawnTree(const std::vector<std::string>& output_lines) {
  Require(!output_lines.empty(), "the tree has at least one line");
  if (output_lines.size() == 1 && output_lines[0].empty()) return {};
  std::vector<CellRow> rows;
  for (std::size_t r = 0; r < output_lines.size(); ++r) {
    rows.push_back(CellsOf(output_lines[r], r + 1));
  }
  CheckFirstLineShape(rows[0]);
  for (std::size_t r = 1; r < rows.size(); ++r) CheckLaterLineShape(rows[r], r + 1);
  CheckConnectors(rows);
  return NodesOf(rows);
}

}  // namespace net_tree
