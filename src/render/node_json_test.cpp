#include "render/node_json.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "nodelist/test_nodes.h"
#include "review/node_lookup.h"
#include "routes/test_lists.h"

namespace net_tree {
namespace {

// A reported line's text is escaped as JSON: its control characters as \u escapes, its CP437
// bytes as UTF-8.
TEST(NodeJsonTest, LineTextIsEscaped) {
  NodeStanding standing;
  standing.node_number = 9;
  NodeReportStanding reported;
  reported.kept.entry.node_number = 9;
  reported.kept.entry.line_number = 7;
  reported.kept.entry.file_line = 7;
  reported.kept.entry.modem_code = "{H}";
  reported.kept.report.kind = ReportKind::kNoServer;
  reported.kept.report.node_number = 9;
  reported.kept.report.line_number = 7;
  reported.kept.report.file_line = 7;
  standing.reports.push_back(reported);
  const ListedLines lines{{7, "    9 \x1B[2J\xC4\tBBS\nError\x7F"}};
  const std::string json = FormatNodeAsJson(standing, lines, "nodes.net", Listings::kLeftOut);
  EXPECT_NE(json.find("\"text\": \"    9 \\u001b[2J\u2500\\u0009BBS\\u000aError\\u007f\""),
            std::string::npos)
      << json;
}

TEST(NodeJsonTest, ANumberNoLineNamesIsNullAndNoReports) {
  NodeStanding standing;
  standing.node_number = 4242;
  const std::string json = FormatNodeAsJson(standing, {}, "nodes.net", Listings::kShown);
  EXPECT_NE(json.find("\"in_tree\": null,\n  \"reported\": []"), std::string::npos) << json;
}

// The node in the tree, each hop of its route and each reported line carry their listings, the
// reported one also in its report object; "text" stays the whole line as written.
TEST(NodeJsonTest, HopsAndReportsCarryTheirListings) {
  const ReadList list =
      ListOfLines({NodeLine("1", "", "HST", "Hub \\ \"One\""), NodeLine("2", "1", "HST", "Two <&>"),
                   NodeLine("2", "1", "V32", "Two \x1B Again")},
                  "nodes.net");
  const NodeStanding standing = LookUpNode(list, 2);
  ListedLines lines;
  for (const std::int64_t line : LinesShown(standing)) {
    lines.emplace(line, list.line_texts[static_cast<std::size_t>(line - 1)]);
  }
  const std::string json = FormatNodeAsJson(standing, lines, "nodes.net", Listings::kShown);
  const std::string expected[] = {
      R"(HST           1",
    "listing": "Two <&>",
    "modem": "{H}",)",
      R"("node": 2,
        "modem": "{H}",
        "listing": "Two <&>")",
      R"("node": 1,
        "modem": "{H}",
        "listing": "Hub \\ \"One\"")",
      "\"listing\": \"Two \u241B Again\",\n      \"modem\": \"{V}\",",
      "\"node\": 2,\n        \"listing\": \"Two \u241B Again\",\n        \"kind\": "
      "\"duplicate\",",
  };
  for (const std::string& part : expected) EXPECT_NE(json.find(part), std::string::npos) << part;
  const std::string left_out = FormatNodeAsJson(standing, lines, "nodes.net", Listings::kLeftOut);
  EXPECT_EQ(left_out.find("listing"), std::string::npos);
  EXPECT_NE(left_out.find(R"("text": "    2 Two <&>  )"), std::string::npos);
}

}  // namespace
}  // namespace net_tree
