// Reports as data in the JSON documents: the same members wherever a report stands.
#pragma once

#include <string_view>

#include "nodelist/listing.h"
#include "nodelist/report.h"
#include "render/json_writer.h"

namespace net_tree {

/// The name of a report's kind in the documents: "no-server", "duplicate", "out-of-range",
/// "unknown-server", "circular".
std::string_view ReportKindName(ReportKind kind);

/// Into the open object: "kind", then for an unknown server "connecting_node" (the node that
/// names it) and "other_node" (the server), for a circular connect "other_node" (the node the
/// loop runs through), then "report", the words of the report after the node number.
void WriteReportMembers(JsonWriter& json, const NodeReport& report);

/// Into the open object, for kShown: the member `name` ("listing", "old_listing"), `listing`.
void WriteListingMember(JsonWriter& json, std::string_view name, Listings listings,
                        std::string_view listing);

/// A report as an object of its own: "line" (its position in the list), "file_line" (the line
/// of the file), "node", for kShown "listing" (`listing`, that of the report's line), and the
/// members of WriteReportMembers.
void WriteReportObject(JsonWriter& json, const NodeReport& report, Listings listings,
                       std::string_view listing);

/// The same with "new" (true or false) after "node": whether an older list makes the report.
void WriteMarkedReportObject(JsonWriter& json, const NodeReport& report, bool is_new,
                             Listings listings, std::string_view listing);

}  // namespace net_tree
