/*
 * Writes the members in one pass, in the order in which they are added. A `news` that is not null
 * adds two members ahead of the reports and gives each report its "new" mark.
 */
#include "render/check_json.h"

#include <cstdint>
#include <string>
#include <utility>

#include "render/json_writer.h"
#include "render/report_json.h"
#include "render/run_json.h"

namespace net_tree {

std::string FormatCheckAsJson(const ReadList& list, Listings listings, const NewReports* news) {
  JsonWriter json;
  json.BeginObject();
  json.Member("format", kJsonFormatVersion);
  json.Utf8Member("list", list.shown_name);
  json.Member("node_line_count", list.node_lines);
  json.Member("in_tree", static_cast<std::int64_t>(list.tree.nodes().size()));
  if (news != nullptr) {
    json.Utf8Member("old_list", news->old_name);
    // Counts the lines held in `news`, not the reports that the loop below marks.
    json.Member("new_reports", static_cast<std::int64_t>(news->lines.size()));
  }
  json.Key("reports");
  json.BeginArray();
  for (const KeptReport& kept : list.reports) {
    const std::string listing = ListingOfLine(list, kept.entry.line_number);
    if (news == nullptr) {
      WriteReportObject(json, kept.report, listings, listing);
    } else {
      WriteMarkedReportObject(json, kept.report, news->IsNewAt(kept.report.line_number), listings,
                              listing);
    }
  }
  json.EndArray();
  json.EndObject();
  // Finish is called on an rvalue, so the writer must not be used after it.
  return std::move(json).Finish();
}

}  // namespace net_tree
