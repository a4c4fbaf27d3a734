/*
 * Checks that PackedLines splits its text only at recorded ends, so line-end characters stay
 * content.
 */
#include "tree/tree_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/test_trees.h"

namespace net_tree {
namespace {

TEST(PackedLinesTest, KeepsEveryLineApartEmptyOnesIncluded) {
  PackedLines lines;
  lines.Add("");
  lines.Add("    1    2");
  lines.text().append("\xC4   1");
  lines.text().push_back('\r');
  lines.EndLine();
  // Nothing was appended since the last end, so this adds an empty line.
  lines.EndLine();
  lines.Add("x\n");
  EXPECT_EQ(UnpackedLines(lines),
            (std::vector<std::string>{"", "    1    2", "\xC4   1\r", "", "x\n"}));
}

}  // namespace
}  // namespace net_tree
