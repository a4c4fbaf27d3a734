/*
 * Renders where one node stands as a JSON document in two independent parts: its place in the
 * tree, with its route and what it serves, and the reported lines that name it. A node can have
 * both, one or neither, and both keys are written in each case, so that a reader of the document
 * need not test for them. The text of each line is looked up in the listed lines by its line
 * number.
 */
#include "render/node_json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "render/json_writer.h"
#include "render/report_json.h"
#include "render/run_json.h"

namespace net_tree {

namespace {

// The listing of a hop is taken from route_listings at the same index, so that vector must have at
// least as many elements as the route.
void WriteHops(JsonWriter& json, const NodeStanding& standing, Listings listings) {
  json.Key("route");
  json.BeginArray();
  for (std::size_t hop = 0; hop < standing.route.size(); ++hop) {
    json.BeginObject();
    json.Member("node", standing.route[hop].node_number);
    json.Member("modem", standing.route[hop].modem_code);
    WriteListingMember(json, "listing", listings, standing.route_listings[hop]);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

std::string FormatNodeAsJson(const NodeStanding& standing, const ListedLines& lines,
                             const std::string& list_name, Listings listings) {
  JsonWriter json;
  json.BeginObject();
  json.Member("format", kJsonFormatVersion);
  json.Utf8Member("list", list_name);
  json.Member("node", standing.node_number);
  // The key is written before the test because both branches supply its value: an object or null.
  json.Key("in_tree");
  if (const std::optional<Entry>& entry = standing.in_tree) {
    json.BeginObject();
    json.Member("line", entry->line_number);
    json.Member("file_line", entry->file_line);
    // Looked up by line_number, not by file_line, which is only passed on to the document.
    json.Member("text", ListedLine(lines, entry->line_number));
    WriteListingMember(json, "listing", listings, standing.listing);
    json.Member("modem", entry->modem_code);
    json.Member("level", entry->level);
    // Called inside the "in_tree" object, so the route becomes a member of it.
    WriteHops(json, standing, listings);
    json.Member("serves_directly", static_cast<std::int64_t>(standing.served_directly));
    json.Member("serves_in_all", static_cast<std::int64_t>(standing.served_in_all));
    json.EndObject();
  } else {
    json.Null();
  }
  json.Key("reported");
  // Opened even when there are no reports, which gives "[]" and not a missing member.
  json.BeginArray();
  for (const NodeReportStanding& report : standing.reports) {
    json.BeginObject();
    json.Member("text", ListedLine(lines, report.kept.entry.line_number));
    WriteListingMember(json, "listing", listings, report.listing);
    json.Member("modem", report.kept.entry.modem_code);
    json.Key("report");
    WriteReportObject(json, report.kept.report, listings, report.listing);
    // Written as UTF-8 because the reason is made with list_name, which is UTF-8 as above; the
    // node lines' own texts go through Member as CP437.
    json.Utf8Member("why", WhyNotInTree(report, list_name));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return std::move(json).Finish();
}

}  // namespace net_tree
