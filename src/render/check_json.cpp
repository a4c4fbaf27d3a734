#include "render/check_json.h"

#include <cstdint>
#include <utility>

#include "render/json_writer.h"
#include "render/report_json.h"
#include "render/run_json.h"

namespace net_tree {

std::string FormatCheckAsJson(const ReadList& list, Listings listings) {
  JsonWriter json;
  json.BeginObject();
  json.Member("format", kJsonFormatVersion);
  json.Utf8Member("list", list.shown_name);
  json.Member("node_line_count", list.node_lines);
  json.Member("in_tree", static_cast<std::int64_t>(list.tree.nodes().size()));
  json.Key("reports");
  json.BeginArray();
  for (const KeptReport& kept : list.reports) {
    WriteReportObject(json, kept.report, listings, ListingOfLine(list, kept.entry.line_number));
  }
  json.EndArray();
  json.EndObject();
  return std::move(json).Finish();
}

}  // namespace net_tree
