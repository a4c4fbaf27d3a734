#include "render/check_json.h"

#include <gtest/gtest.h>

#include <string>

#include "nodelist/test_nodes.h"
#include "routes/test_lists.h"

namespace net_tree {
namespace {

// Every report carries the listing of its line, escaped; kLeftOut leaves the member out and
// changes nothing else.
TEST(CheckJsonTest, ReportsCarryTheListingsOfTheirLines) {
  const ReadList list = ListOfLines(
      {NodeLine("1", "", "HST", "Hub"), NodeLine("5", "", "HST", "No \"Server\" \\ <here>")},
      "lists/bbslist.net");
  EXPECT_EQ(FormatCheckAsJson(list, Listings::kShown), R"({
  "format": 1,
  "list": "lists/bbslist.net",
  "node_line_count": 2,
  "in_tree": 1,
  "reports": [
    {
      "line": 2,
      "file_line": 2,
      "node": 5,
      "listing": "No \"Server\" \\ <here>",
      "kind": "no-server",
      "report": "No Server listed"
    }
  ]
}
)");
  EXPECT_EQ(FormatCheckAsJson(list, Listings::kLeftOut), R"({
  "format": 1,
  "list": "lists/bbslist.net",
  "node_line_count": 2,
  "in_tree": 1,
  "reports": [
    {
      "line": 2,
      "file_line": 2,
      "node": 5,
      "kind": "no-server",
      "report": "No Server listed"
    }
  ]
}
)");
}

// Against an older list, the document names it and counts the new reports, and every report
// says whether it is new.
TEST(CheckJsonTest, AgainstAnOlderListEveryReportSaysWhetherItIsNew) {
  const ReadList list =
      ListOfLines({NodeLine("1", "", "HST", "Hub"), NodeLine("5", "", "HST", "Five"),
                   NodeLine("6", "", "HST", "Six")},
                  "bbslist.net");
  const NewReports news{"old.net", {3}};
  EXPECT_EQ(FormatCheckAsJson(list, Listings::kLeftOut, &news), R"({
  "format": 1,
  "list": "bbslist.net",
  "node_line_count": 3,
  "in_tree": 1,
  "old_list": "old.net",
  "new_reports": 1,
  "reports": [
    {
      "line": 2,
      "file_line": 2,
      "node": 5,
      "new": false,
      "kind": "no-server",
      "report": "No Server listed"
    },
    {
      "line": 3,
      "file_line": 3,
      "node": 6,
      "new": true,
      "kind": "no-server",
      "report": "No Server listed"
    }
  ]
}
)");
}

}  // namespace
}  // namespace net_tree
