#include "render/check_json.h"

#include <utility>

#include "render/json_writer.h"
#include "render/report_json.h"
#include "render/run_json.h"

namespace net_tree {

std::string FormatCheckAsJson(std::string_view list_name, std::int64_t node_lines,
                              std::size_t in_tree, const std::vector<KeptReport>& reports) {
  JsonWriter json;
  json.BeginObject();
  json.Member("format", kJsonFormatVersion);
  json.Utf8Member("list", list_name);
  json.Member("node_line_count", node_lines);
  json.Member("in_tree", static_cast<std::int64_t>(in_tree));
  json.Key("reports");
  json.BeginArray();
  for (const KeptReport& kept : reports) WriteReportObject(json, kept.report);
  json.EndArray();
  json.EndObject();
  return std::move(json).Finish();
}

}  // namespace net_tree
