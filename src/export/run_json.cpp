/*
 * Writes a run record as one JSON object: the format version, title and date, then the node lines
 * as a flat array and the tree as nested objects. All helpers append to the same writer, so call
 * order is the order of the output, and every object or array begun must be ended.
 */
#include "export/run_json.h"

#include <utility>

#include "export/json_writer.h"

namespace net_tree {

namespace {

void WriteNodeLine(JsonWriter& json, const NodeLineRecord& record) {
  json.BeginObject();
  json.Member("line", record.line);
  json.Member("node", record.node_number);
  json.Member("server", record.server);
  json.Member("modem", record.modem_code);
  json.Member("level", record.level);
  // The "report" member is there only with outcome "report", and holds the message without its
  // node field.
  if (record.report) {
    json.Member("outcome", "report");
    json.Member("report", record.report->message);
  } else {
    json.Member("outcome", "tree");
  }
  json.EndObject();
}

void WriteTreeNode(JsonWriter& json, const TreeNode& node) {
  json.BeginObject();
  json.Member("node", node.node_number);
  json.Member("modem", node.modem_code);
  json.Key("children");
  json.BeginArray();
  // Recurses to the depth of the tree; a node without children still gets an empty array.
  for (const TreeNode& child : node.children) WriteTreeNode(json, child);
  json.EndArray();
  json.EndObject();
}

}  // namespace

std::string FormatRunAsJson(const RunRecord& run) {
  JsonWriter json;
  json.BeginObject();
  json.Member("format", kJsonFormatVersion);
  json.Member("title", run.title);
  json.Member("date", run.date);
  json.Key("node_lines");
  json.BeginArray();
  for (const NodeLineRecord& record : run.node_lines) WriteNodeLine(json, record);
  json.EndArray();
  json.Key("tree");
  json.BeginArray();
  for (const TreeNode& node : run.tree) WriteTreeNode(json, node);
  json.EndArray();
  json.EndObject();
  return std::move(json).Finish();
}

}  // namespace net_tree
