#include "render/diff_json.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "nodelist/test_nodes.h"
#include "review/list_diff.h"
#include "routes/test_lists.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

ReadList ListOf(TreeModel tree) {
  ReadList list;
  list.tree = std::move(tree);
  return list;
}

// 1 {D} with 2 {H} and 3 {V} below it, 30 {2} below 3.
TreeModel Base() { return TreeOf({{1, "{D}", -1}, {2, "{H}", 0}, {3, "{V}", 0}, {30, "{2}", 2}}); }

TEST(DiffJsonTest, GoneNodesKeepTheirOldRoutesInTheDocument) {
  const std::string json =
      FormatDiffAsJson(DiffLists(ListOf(Base()), ListOf(TreeOf({{1, "{D}", -1}, {2, "{H}", 0}}))),
                       "new.net", "old.net", Listings::kLeftOut);
  EXPECT_NE(json.find(R"(      "change": "gone",
      "node": 30,
      "old_modem": "{2}",
      "old_route": [
        30,
        3,
        1
      ])"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("counts": {
    "added": 0,
    "gone": 2,)"),
            std::string::npos)
      << json;
}

// Every change carries the listings of its node: "listing" from the new list where the node
// stands in the new tree, "old_listing" from the old where it stood in the old, and a new or
// resolved report its own line's, escaped as JSON strings; kLeftOut leaves every one out.
TEST(DiffJsonTest, ChangesCarryTheListingsOfTheirLines) {
  const ReadList old_list = ListOfLines(
      {NodeLine("1", "", "HST", "Hub"), NodeLine("2", "1", "HST", "Two"),
       NodeLine("3", "1", "V32", "Three Old"), NodeLine("4", "1", "HST", "Gone \"Quoted\" \\"),
       NodeLine("7", "", "HST", "Resolved")},
      "old.net");
  const ReadList new_list = ListOfLines(
      {NodeLine("1", "", "HST", "Hub"), NodeLine("2", "1", "HST", "Two"),
       NodeLine("3", "2", "2400", "Three New"), NodeLine("5", "3", "V32", "\x1B[1m<Added>&\xC4"),
       NodeLine("8", "", "HST", "New Report")},
      "new.net");
  const std::vector<ListChange> changes = DiffLists(old_list, new_list);
  const std::string json = FormatDiffAsJson(changes, "new.net", "old.net", Listings::kShown);
  const std::string expected[] = {
      R"("change": "moved",
      "node": 3,
      "listing": "Three New",
      "old_listing": "Three Old",
      "route": [)",
      R"("change": "re-coded",
      "node": 3,
      "listing": "Three New",
      "old_listing": "Three Old",
      "modem": "{2}",)",
      R"("change": "gone",
      "node": 4,
      "old_listing": "Gone \"Quoted\" \\",
      "old_modem": "{H}",)",
      "\"change\": \"added\",\n      \"node\": 5,\n      \"listing\": "
      "\"\u241B[1m<Added>&\u2500\",",
      R"("line": 5,
        "file_line": 5,
        "node": 7,
        "listing": "Resolved",)",
      R"("line": 5,
        "file_line": 5,
        "node": 8,
        "listing": "New Report",)",
  };
  for (const std::string& part : expected) EXPECT_NE(json.find(part), std::string::npos) << part;
  EXPECT_EQ(FormatDiffAsJson(changes, "new.net", "old.net", Listings::kLeftOut).find("listing"),
            std::string::npos);
}

}  // namespace
}  // namespace net_tree
