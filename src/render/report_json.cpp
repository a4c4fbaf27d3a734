/*
 * Writes node reports as JSON, either as members of an object that the caller has open or as whole
 * objects. The two object writers share one function, so their members keep the same order and
 * differ only in "new".
 */
#include "render/report_json.h"

#include <optional>

namespace net_tree {

std::string_view ReportKindName(ReportKind kind) {
  switch (kind) {
    case ReportKind::kNoServer:
      return "no-server";
    case ReportKind::kOutOfRange:
      return "out-of-range";
    case ReportKind::kDuplicate:
      return "duplicate";
    case ReportKind::kUnknownServer:
      return "unknown-server";
    case ReportKind::kCircular:
      return "circular";
  }
  return "";
}

void WriteReportMembers(JsonWriter& json, const NodeReport& report) {
  json.Member("kind", ReportKindName(report.kind));
  // Kinds without these nodes leave the members out instead of writing 0 or null. Unknown server
  // 99 named by node 40 gives "connecting_node" 40 and "other_node" 99.
  if (report.kind == ReportKind::kUnknownServer) {
    json.Member("connecting_node", report.connecting_node);
  }
  if (report.kind == ReportKind::kUnknownServer || report.kind == ReportKind::kCircular) {
    json.Member("other_node", report.other_node);
  }
  json.Member("report", ReportWords(report));
}

void WriteListingMember(JsonWriter& json, std::string_view name, Listings listings,
                        std::string_view listing) {
  // With listings left out the member is missing altogether; when they are shown, an empty listing
  // is still written.
  if (listings == Listings::kShown) json.Utf8Member(name, listing);
}

namespace {

void WriteReport(JsonWriter& json, const NodeReport& report, std::optional<bool> is_new,
                 Listings listings, std::string_view listing) {
  json.BeginObject();
  json.Member("line", report.line_number);
  json.Member("file_line", report.file_line);
  json.Member("node", report.node_number);
  // Asks whether a mark was given, not whether it is true: a known report gets "new" as false, an
  // unmarked one no such member.
  if (is_new) json.BooleanMember("new", *is_new);
  WriteListingMember(json, "listing", listings, listing);
  WriteReportMembers(json, report);
  json.EndObject();
}

}  // namespace

void WriteReportObject(JsonWriter& json, const NodeReport& report, Listings listings,
                       std::string_view listing) {
  WriteReport(json, report, std::nullopt, listings, listing);
}

void WriteMarkedReportObject(JsonWriter& json, const NodeReport& report, bool is_new,
                             Listings listings, std::string_view listing) {
  WriteReport(json, report, is_new, listings, listing);
}

}  // namespace net_tree
