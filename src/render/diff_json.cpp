/*
 * Renders the changes between two node lists as one JSON document: the names of both lists, the
 * changes in the order the caller gave them, and the totals per kind. FormatDiffAsJson drives a
 * single JsonWriter from top to bottom, and WriteChange and WriteRoute append to that same writer,
 * so the order of calls is the order of the members in the document. Which members a change has
 * depends on its kind.
 */
#include "render/diff_json.h"

#include <cstdint>
#include <utility>

#include "render/json_writer.h"
#include "render/report_json.h"
#include "render/run_json.h"

namespace net_tree {

namespace {

// Only the node numbers of the hops are written, in the order of the route: node 30 below 3 below
// 1 gives 30, 3, 1. An empty route still gives its key, with "[]".
void WriteRoute(JsonWriter& json, std::string_view name, const std::vector<RouteHop>& route) {
  json.Key(name);
  json.BeginArray();
  for (const RouteHop& hop : route) json.Number(hop.node_number);
  json.EndArray();
}

void WriteChange(JsonWriter& json, const ListChange& change, Listings listings) {
  json.BeginObject();
  json.Member("change", ChangeName(change.kind));
  json.Member("node", change.node_number);
  // Members without a prefix describe the new list and those with "old_" the old one, so an added
  // node has only the former and a gone node only the latter. There is no default case: a kind
  // without a case here would be written with just its "change" and "node".
  switch (change.kind) {
    case ChangeKind::kAdded:
      WriteListingMember(json, "listing", listings, change.listing);
      json.Member("modem", change.modem_code);
      WriteRoute(json, "route", change.route);
      break;
    case ChangeKind::kGone:
      WriteListingMember(json, "old_listing", listings, change.old_listing);
      json.Member("old_modem", change.old_modem_code);
      WriteRoute(json, "old_route", change.old_route);
      break;
    // A move tells only the routes and a new code only the modems. A node that did both, such as
    // node 3 in the test, comes as two changes, one of each kind.
    case ChangeKind::kMoved:
      WriteListingMember(json, "listing", listings, change.listing);
      WriteListingMember(json, "old_listing", listings, change.old_listing);
      WriteRoute(json, "route", change.route);
      WriteRoute(json, "old_route", change.old_route);
      break;
    case ChangeKind::kRecoded:
      WriteListingMember(json, "listing", listings, change.listing);
      WriteListingMember(json, "old_listing", listings, change.old_listing);
      json.Member("modem", change.modem_code);
      json.Member("old_modem", change.old_modem_code);
      break;
    case ChangeKind::kNewReport:
      json.Key("report");
      WriteReportObject(json, change.report, listings, change.listing);
      break;
    case ChangeKind::kResolved:
      json.Key("report");
      // A resolved report stood at a line of the old list, so its object takes the old listing,
      // where a new report takes the new one.
      WriteReportObject(json, change.report, listings, change.old_listing);
      break;
  }
  json.EndObject();
}

}  // namespace

std::string FormatDiffAsJson(const std::vector<ListChange>& changes, std::string_view new_name,
                             std::string_view old_name, Listings listings) {
  // Counted from the same vector that is written below, so the totals agree with the array.
  const ChangeCounts counts = CountChanges(changes);
  JsonWriter json;
  json.BeginObject();
  json.Member("format", kJsonFormatVersion);
  // The names are UTF-8 already. Member would read them as CP437 and turn the two bytes of "ö"
  // into two characters.
  json.Utf8Member("list", new_name);
  json.Utf8Member("old_list", old_name);
  json.Key("changes");
  json.BeginArray();
  for (const ListChange& change : changes) WriteChange(json, change, listings);
  json.EndArray();
  json.Key("counts");
  json.BeginObject();
  json.Member("added", static_cast<std::int64_t>(counts.added));
  json.Member("gone", static_cast<std::int64_t>(counts.gone));
  json.Member("moved", static_cast<std::int64_t>(counts.moved));
  json.Member("re_coded", static_cast<std::int64_t>(counts.recoded));
  json.Member("new_reports", static_cast<std::int64_t>(counts.new_reports));
  json.Member("resolved", static_cast<std::int64_t>(counts.resolved));
  json.EndObject();
  json.EndObject();
  // Finish can only be called on an rvalue, as it moves the text out of the writer.
  return std::move(json).Finish();
}

}  // namespace net_tree
