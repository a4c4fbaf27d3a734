#include "review/list_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nodelist/test_nodes.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

// One node line of a list built by hand: in the tree when it has no report.
struct HandLine {
  std::int16_t node_number = 0;
  std::string_view modem_code;
  std::string text;
  std::optional<ReportKind> report;
};

// The list of `lines` in that order, under `name`; its tree is that of Tree().
ReadList ListOf(const std::vector<HandLine>& lines, std::string name) {
  ReadList list;
  list.shown_name = std::move(name);
  std::vector<TestNode> in_tree;
  for (const HandLine& line : lines) {
    if (!line.report) in_tree.push_back({line.node_number, 0, 1, line.modem_code});
  }
  list.table = MakeTable(in_tree);
  std::int16_t index = 0;
  for (std::size_t position = 1; position <= lines.size(); ++position) {
    const HandLine& line = lines[position - 1];
    const auto at = static_cast<std::int64_t>(position);
    list.line_texts.push_back(line.text);
    if (!line.report) {
      list.table.at(++index).line_number = at;
      continue;
    }
    KeptReport kept;
    kept.entry.node_number = line.node_number;
    kept.entry.modem_code = line.modem_code;
    kept.entry.line_number = kept.report.line_number = kept.report.file_line = at;
    kept.report.kind = *line.report;
    kept.report.node_number = line.node_number;
    list.reports.push_back(kept);
  }
  // 1 serving 2, 2 serving -3.
  list.tree = TreeOf({{1, "{D}", -1}, {2, "{H}", 0}, {-3, "{V}", 1}});
  return list;
}

const HandLine kRoot{1, "{D}", "    1 Harbour Lights BBS     Tarrow  ", {}};
const HandLine kTwo{2, "{H}", "    2 Old Mill BBS", {}};
// A line shorter than its listing's columns, which then has none.
const HandLine kMinusThree{-3, "{V}", "   -3", {}};
const HandLine kTwoAgain{2, "{1}", "    2 Redbrick\tBBS", ReportKind::kDuplicate};
const HandLine kFive{5, "{C}", "    5 Quayside BBS", ReportKind::kNoServer};

// Each node line says what the run made of it, in the tree or reported, with its listing; the
// lines follow the node numbers, two lines of one number the order of the list, and a report
// comes right after its line.
TEST(ListLinesTest, OneLinePerNodeLineByNumber) {
  EXPECT_EQ(FormatListAsLines(ListOf({kRoot, kFive, kTwo, kTwoAgain, kMinusThree}, "a.net")),
            "-3 {V}: -3 \u2192 2 \u2192 1 |\n"
            "1 {D}: 1 | Harbour Lights BBS     Tarrow\n"
            "2 {H}: 2 \u2192 1 | Old Mill BBS\n"
            "2 {1}: not in the tree | Redbrick\u2409BBS\n"
            "2: <Error> Node    2: Duplicated in the BBSLIST\n"
            "5 {C}: not in the tree | Quayside BBS\n"
            "5: <Error> Node    5: No Server listed\n");
}

// Lines that moved within the list, and another name for it, change no line: a diff of the
// two shows nothing.
TEST(ListLinesTest, SameNetworkInAnotherOrderGivesTheSameLines) {
  EXPECT_EQ(FormatListAsLines(ListOf({kRoot, kFive, kTwo, kTwoAgain, kMinusThree}, "a.net")),
            FormatListAsLines(ListOf({kMinusThree, kTwo, kRoot, kTwoAgain, kFive}, "b.net")));
}

}  // namespace
}  // namespace net_tree
