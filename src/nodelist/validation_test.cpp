/*
 * Runs ValidateEntry over a table of cases, each with the numbers already held, the new entry, and
 * the verdict and message expected. Each case checks the verdict, the console, the tree file and
 * the table's size, so a second message or a changed count would show up as well.
 */
#include "nodelist/validation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/test_nodes.h"
#include "nodelist/tree_file_platform.h"

namespace net_tree {
namespace {

struct ValidationCase {
  std::vector<std::int16_t> held;  // node numbers already in the table, each with server 1
  std::int16_t node_number;
  std::int16_t server;
  Verdict verdict;
  std::string_view message;  // empty when the entry is accepted
};

TEST(ValidationTest, FirstRejectingRuleGivesTheOnlyMessage) {
  // The range ends at -999 and 9999, which take four characters; -1000 and 10000 take five. Some
  // entries break two rules to pin their order: 10000 without a server gets the no-server message,
  // and with server 1 the range message.
  const ValidationCase cases[] = {
      // The root has no server and needs none.
      {{}, 1, 0, Verdict::kAccepted, ""},
      {{}, 27, 1, Verdict::kAccepted, ""},
      {{}, 0, 3, Verdict::kAccepted, ""},
      {{}, 9999, 1, Verdict::kAccepted, ""},
      {{}, -999, 1, Verdict::kAccepted, ""},
      {{}, -12, 1, Verdict::kAccepted, ""},
      // No server.
      {{}, 5, 0, Verdict::kRejected, "<Error> Node    5: No Server listed"},
      {{}, 0, 0, Verdict::kRejected, "<Error> Node    0: No Server listed"},
      {{}, -12, 0, Verdict::kRejected, "<Error> Node  -12: No Server listed"},
      {{}, 10000, 0, Verdict::kRejected, "<Error> Node %10000 : No Server listed"},
      // Node numbers that do not fit four positions.
      {{}, 10000, 1, Verdict::kRejected, "<Error> Node %10000 : Node number out of range"},
      {{}, -1000, 1, Verdict::kRejected, "<Error> Node %-1000 : Node number out of range"},
      {{}, 32767, 5, Verdict::kRejected, "<Error> Node %32767 : Node number out of range"},
      // Duplicates, whatever the server.
      {{1234}, 1234, 1, Verdict::kRejected, "<Error> Node 1234: Duplicated in the BBSLIST"},
      {{1, 27}, 1, 0, Verdict::kRejected, "<Error> Node    1: Duplicated in the BBSLIST"},
      {{7}, 7, 99, Verdict::kRejected, "<Error> Node    7: Duplicated in the BBSLIST"},
      {{0}, 0, 2, Verdict::kRejected, "<Error> Node    0: Duplicated in the BBSLIST"},
      {{-5}, -5, 1, Verdict::kRejected, "<Error> Node   -5: Duplicated in the BBSLIST"},
      {{-5}, 5, 1, Verdict::kAccepted, ""},
      // A held number without server: only the no-server message.
      {{7}, 7, 0, Verdict::kRejected, "<Error> Node    7: No Server listed"},
  };
  for (const ValidationCase& validation : cases) {
    // A new platform and table for each case, so that neither text nor held numbers carry over to
    // the next.
    TreeFilePlatform memory;
    NodeTable table;
    // Held numbers are appended directly, without validation, so they leave no messages in the
    // outputs compared below.
    for (const std::int16_t number : validation.held) table.Append(MakeEntry({number, 1}));

    const Verdict verdict =
        ValidateEntry(memory.output, table, MakeEntry({validation.node_number, validation.server}));
    // Taken before the checks because it closes the tree file; nothing more is reported in this
    // case.
    const std::string tree_file = memory.ClosedTreeFile();

    const std::string line(validation.message);
    // An accepted entry must leave both outputs empty, without even a line end, so the line end is
    // added only when there is a message.
    const std::string expected_console = line.empty() ? "" : line + "\n";
    const std::string expected_file = line.empty() ? "" : line + "\r\n";
    SCOPED_TRACE("node " + std::to_string(validation.node_number) + " server " +
                 std::to_string(validation.server));
    EXPECT_EQ(verdict, validation.verdict);
    EXPECT_EQ(memory.console.text, expected_console);
    EXPECT_EQ(tree_file, expected_file);
    // The size stays that of `held` even for an accepted entry, because ValidateEntry only decides
    // and appending is left to the caller: with 1 and 27 held it stays 2.
    EXPECT_EQ(table.count(), static_cast<std::int16_t>(validation.held.size()));
  }
}

}  // namespace
}  // namespace net_tree
