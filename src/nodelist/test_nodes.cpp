/*
 * Builds table entries from short descriptions, in their order, and separately lays out node lines
 * as text.
 */
#include "nodelist/test_nodes.h"

#include <string>

namespace net_tree {

Entry MakeEntry(const TestNode& node) {
  // Fields not copied below, such as line_number, stay as Entry initialises them.
  Entry entry;
  entry.node_number = node.node_number;
  entry.server = node.server;
  entry.level = node.level;
  entry.modem_code = node.modem_code;
  return entry;
}

NodeTable MakeTable(const std::vector<TestNode>& nodes, std::int16_t capacity) {
  NodeTable table(capacity);
  for (const TestNode& node : nodes) table.Append(MakeEntry(node));
  return table;
}

std::string NodeLine(std::string_view number, std::string_view server, std::string_view modem,
                     std::string_view listing) {
  std::string line(74, ' ');
  // End offset minus length gives the start: "37" lands at offset 3, columns 4-5; beyond five
  // characters the subtraction wraps and replace throws.
  line.replace(5 - number.size(), number.size(), number);
  line.replace(6, listing.size(), listing);
  line.replace(59, modem.size(), modem);
  line.replace(74 - server.size(), server.size(), server);
  return line + "\r\n";
}

}  // namespace net_tree
