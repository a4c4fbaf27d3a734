#include "export/drawn_tree.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "nodelist/numeric_field.h"
#include "text/layout.h"

namespace net_tree {

namespace {

// A node as the drawing shows it: its number and the drawn node above it, by position in
// drawing order.
struct DrawnNode {
  std::int16_t node_number = 0;
  std::optional<std::size_t> server;
};

// The four positions behind the connector column; a short last cell has fewer.
std::string_view NumberPositions(std::string_view cell) { return cell.substr(1); }

bool ShowsNode(std::string_view cell) {
  return NumberPositions(cell).find_first_not_of(' ') != std::string_view::npos;
}

// Every drawn node in drawing order, line by line and cell by cell, with its server.
class DrawnNodeList {
 public:
  void AddLine(std::string_view line) {
    std::size_t level = 0;
    for (std::size_t start = 0; start < line.size(); start += kCellWidth, ++level) {
      const std::string_view cell = line.substr(start, kCellWidth);
      if (ShowsNode(cell)) Add(level, cell);
    }
  }

  const std::vector<DrawnNode>& nodes() const { return nodes_; }

 private:
  // `level` counts from 0 for the first cell.
  void Add(std::size_t level, std::string_view cell) {
    if (latest_at_level_.size() <= level) latest_at_level_.resize(level + 1);
    DrawnNode node;
    node.node_number = ParseNumericField(NumberPositions(cell), Site::kCellNodeNumber);
    if (level > 0) node.server = latest_at_level_[level - 1];
    latest_at_level_[level] = nodes_.size();
    nodes_.push_back(node);
  }

  std::vector<DrawnNode> nodes_;
  std::vector<std::optional<std::size_t>> latest_at_level_;  // the node last drawn in each cell
};

std::string ModemCodeOf(std::int16_t node_number, const NodeTable& table) {
  const std::int16_t index = table.IndexOf(node_number);
  if (index == 0) return {};
  return std::string(table.at(index).modem_code);
}

// Builds the nested nodes from the flat list; a server always comes before its nodes.
class Nesting {
 public:
  Nesting(const std::vector<DrawnNode>& nodes, const NodeTable& table)
      : nodes_(nodes), table_(table), below_(nodes.size()) {
    for (std::size_t index = 0; index < nodes.size(); ++index) {
      const std::optional<std::size_t> server = nodes[index].server;
      (server ? below_[*server] : top_).push_back(index);
    }
  }

  std::vector<TreeNode> Top() const { return NodesAt(top_); }

 private:
  std::vector<TreeNode> NodesAt(const std::vector<std::size_t>& indexes) const {
    std::vector<TreeNode> nested;
    nested.reserve(indexes.size());
    for (const std::size_t index : indexes) nested.push_back(NodeAt(index));
    return nested;
  }

  TreeNode NodeAt(std::size_t index) const {
    TreeNode node;
    node.node_number = nodes_[index].node_number;
    node.modem_code = ModemCodeOf(node.node_number, table_);
    node.children = NodesAt(below_[index]);
    return node;
  }

  const std::vector<DrawnNode>& nodes_;
  const NodeTable& table_;
  std::vector<std::vector<std::size_t>> below_;  // by position: the nodes drawn below it
  std::vector<std::size_t> top_;
};

}  // namespace

std::vector<TreeNode> NestDrawnTree(const std::vector<std::string>& drawn_lines,
                                    const NodeTable& table) {
  DrawnNodeList list;
  for (const std::string& line : drawn_lines) list.AddLine(line);
  return Nesting(list.nodes(), table).Top();
}

}  // namespace net_tree
