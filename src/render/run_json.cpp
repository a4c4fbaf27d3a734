/*
 * Writes a run as JSON through one JsonWriter that the helpers share, so the order of calls is the
 * order of members in the document. FormatRunAsJson opens the outer object, passes each node line
 * to WriteNodeLine, then has WriteNodesBelow walk the tree from its top. The same `listings` value
 * reaches both.
 */
#include "render/run_json.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "render/json_writer.h"
#include "render/report_json.h"

namespace net_tree {

namespace {

// The listing of the tree's node at `place`; empty for a record that holds none.
std::string_view TreeListing(const RunRecord& run, std::size_t place) {
  // `place` indexes nodes(), and tree_listings may be empty or shorter than that. The view points
  // into `run`.
  return place < run.tree_listings.size() ? std::string_view(run.tree_listings[place])
                                          : std::string_view();
}

void WriteNodeLine(JsonWriter& json, const NodeLineRecord& record, Listings listings) {
  json.BeginObject();
  json.Member("line", record.line);
  json.Member("file_line", record.file_line);
  json.Member("node", record.node_number);
  json.Member("server", record.server);
  json.Member("modem", record.modem_code);
  json.Member("level", record.level);
  WriteListingMember(json, "listing", listings, record.listing);
  // The report alone decides the outcome; a level of 0 does not.
  if (record.report) {
    json.Member("outcome", "report");
    WriteReportMembers(json, *record.report);
  } else {
    json.Member("outcome", "tree");
  }
  json.EndObject();
}

// The nodes directly below `place` (the top of the tree for none), each with the nodes below it.
void WriteNodesBelow(JsonWriter& json, const RunRecord& run, std::optional<std::size_t> place,
                     Listings listings) {
  json.BeginArray();
  for (const std::size_t below : run.tree.Below(place)) {
    const TreeModelNode& node = run.tree.nodes()[below];
    json.BeginObject();
    json.Member("node", node.node_number);
    json.Member("modem", node.modem_code);
    WriteListingMember(json, "listing", listings, TreeListing(run, below));
    json.Key("children");
    // Recurses by index, not node number, one call deeper per level. A leaf gets an empty array,
    // which ends the descent: for 1 over 2 over -3, the fourth call writes [].
    WriteNodesBelow(json, run, below, listings);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

std::string FormatRunAsJson(const RunRecord& run, Listings listings) {
  JsonWriter json;
  json.BeginObject();
  json.Member("format", kJsonFormatVersion);
  json.Member("title", run.title);
  json.Member("date", run.date);
  json.Key("node_lines");
  json.BeginArray();
  for (const NodeLineRecord& record : run.node_lines) WriteNodeLine(json, record, listings);
  json.EndArray();
  json.Key("tree");
  WriteNodesBelow(json, run, std::nullopt, listings);
  json.EndObject();
  return std::move(json).Finish();
}

}  // namespace net_tree
