#include "render/run_json.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "render/json_writer.h"
#include "render/report_json.h"

namespace net_tree {

namespace {

void WriteNodeLine(JsonWriter& json, const NodeLineRecord& record) {
  json.BeginObject();
  json.Member("line", record.line);
  json.Member("file_line", record.file_line);
  json.Member("node", record.node_number);
  json.Member("server", record.server);
  json.Member("modem", record.modem_code);
  json.Member("level", record.level);
  if (record.report) {
    json.Member("outcome", "report");
    WriteReportMembers(json, *record.report);
  } else {
    json.Member("outcome", "tree");
  }
  json.EndObject();
}

// The nodes directly below `place` (the top of the tree for none), each with the nodes below it.
void WriteNodesBelow(JsonWriter& json, const TreeModel& tree, std::optional<std::size_t> place) {
  json.BeginArray();
  for (const std::size_t below : tree.Below(place)) {
    const TreeModelNode& node = tree.nodes()[below];
    json.BeginObject();
    json.Member("node", node.node_number);
    json.Member("modem", node.modem_code);
    json.Key("children");
    WriteNodesBelow(json, tree, below);
    json.EndObject();
  }
  json.EndArray();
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
  WriteNodesBelow(json, run.tree, std::nullopt);
  json.EndObject();
  return std::move(json).Finish();
}

}  // namespace net_tree
