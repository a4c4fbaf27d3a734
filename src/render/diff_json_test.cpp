#include "render/diff_json.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "review/list_diff.h"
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
                       "new.net", "old.net");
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

}  // namespace
}  // namespace net_tree
