#include "render/node_json.h"

#include <gtest/gtest.h>

#include <string>

#include "review/node_lookup.h"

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
  const std::string json = FormatNodeAsJson(standing, lines, "nodes.net");
  EXPECT_NE(json.find("\"text\": \"    9 \\u001b[2J\u2500\\u0009BBS\\u000aError\\u007f\""),
            std::string::npos)
      << json;
}

TEST(NodeJsonTest, ANumberNoLineNamesIsNullAndNoReports) {
  NodeStanding standing;
  standing.node_number = 4242;
  const std::string json = FormatNodeAsJson(standing, {}, "nodes.net");
  EXPECT_NE(json.find("\"in_tree\": null,\n  \"reported\": []"), std::string::npos) << json;
}

}  // namespace
}  // namespace net_tree
