#include "nodelist/test_nodes.h"

#include <string>

namespace net_tree {

Entry MakeEntry(const TestNode& node) {
  Entry entry;
  entry.node_number = node.node_number;
  entry.server = node.server;
  entry.level = node.level;
  entry.modem_code = node.modem_code;
  return entry;
}

NodeTable MakeTable(const std::vector<TestNode>& nodes) {
  NodeTable table;
  for (const TestNode& node : nodes) table.Append(MakeEntry(node));
  return table;
}

}  // namespace net_tree
