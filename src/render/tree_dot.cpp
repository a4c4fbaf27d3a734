#include "render/tree_dot.h"

#include <cstdint>
#include <string_view>

#include "text/cp437.h"

namespace net_tree {

namespace {

constexpr std::string_view kHead =
    "digraph \"net_tree\" {\n"
    "  rankdir=LR;\n"
    "  ordering=out;\n";
constexpr std::string_view kTail = "}\n";

// Inside a quoted identifier only the quote and the backslash are special.
std::string EscapedForQuotes(std::string_view cp437) {
  std::string escaped;
  escaped.reserve(cp437.size());
  for (const char c : cp437) {
    if (c == '"' || c == '\\') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return Cp437ToUtf8(escaped);
}

// Quoted, so that the "-" of a negative node number is part of the name.
void AppendVertexId(std::string& dot, std::int16_t node_number) {
  dot += "\"n";
  dot += std::to_string(node_number);
  dot += '"';
}

// The number above the modem code; "\n" is the label's own line break.
void AppendLabel(std::string& dot, const TreeModelNode& node) {
  dot += '"';
  dot += std::to_string(node.node_number);
  if (!node.modem_code.empty()) {
    dot += "\\n";
    dot += EscapedForQuotes(node.modem_code);
  }
  dot += '"';
}

void AppendVertex(std::string& dot, const TreeModelNode& node) {
  dot += "  ";
  AppendVertexId(dot, node.node_number);
  dot += " [label=";
  AppendLabel(dot, node);
  dot += "];\n";
}

void AppendEdge(std::string& dot, const TreeModelNode& node) {
  dot += "  ";
  AppendVertexId(dot, node.server);
  dot += " -> ";
  AppendVertexId(dot, node.node_number);
  dot += ";\n";
}

}  // namespace

std::string FormatTreeAsDot(const TreeModel& tree) {
  std::string dot(kHead);
  for (const TreeModelNode& node : tree.nodes()) {
    AppendVertex(dot, node);
    if (node.above) AppendEdge(dot, node);
  }
  dot += kTail;
  return dot;
}

}  // namespace net_tree
