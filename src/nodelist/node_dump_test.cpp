/*
 * Checks the text of single dump lines, then the life of the dump file on an in-memory platform:
 * created, filled, closed, deleted. A successful dump leaves nothing to read, so the tests that
 * look at the content make the delete fail first. Failures are told apart by their site, which
 * names the step that threw.
 */
#include "nodelist/node_dump.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_platform.h"

namespace net_tree {
namespace {

// Leaves the route flag and the line positions at their defaults, since a dump line uses none of
// them. The entry keeps only a view of the code, so callers pass literals.
Entry DumpEntry(std::int16_t node_number, std::int16_t level, std::string_view modem_code,
                std::int16_t server) {
  Entry entry;
  entry.node_number = node_number;
  entry.level = level;
  entry.modem_code = modem_code;
  entry.server = server;
  return entry;
}

struct DumpLineCase {
  Entry entry;
  std::string_view line;
};

TEST(NodeDumpTest, LineFillsThePicture) {
  // The fields are 4, 2, 3 and 4 characters wide with four blanks between them, 25 in all when
  // every number fits. A minus sign takes up width: -999 just fills its field, while -1000
  // overflows it. For 10000 the field becomes "%10000 ", seven characters instead of four, so the
  // rest of the line moves right by three.
  const DumpLineCase cases[] = {
      {DumpEntry(1, 1, "{H}", 0), "   1     1    {H}       0"},
      {DumpEntry(27, 2, "{D}", 1), "  27     2    {D}       1"},
      {DumpEntry(9999, 20, "{?}", -999), "9999    20    {?}    -999"},
      // A number too wide for its field is written as "%", its digits and a blank, and
      // everything after it moves right.
      {DumpEntry(10000, 3, "{V}", 1), "%10000      3    {V}       1"},
      {DumpEntry(12, 100, "{C}", 1), "  12    %100     {C}       1"},
      {DumpEntry(-1000, -5, "{2}", 32767), "%-1000     -5    {2}    %32767 "},
  };
  for (const DumpLineCase& dump : cases) {
    EXPECT_EQ(NodeDumpLine(dump.entry), dump.line);
  }
}

NodeTable TwoEntryTable() {
  NodeTable table;
  table.Append(DumpEntry(1, 1, "{H}", 0));
  table.Append(DumpEntry(27, 2, "{D}", 1));
  return table;
}

TEST(NodeDumpTest, WritesOneLinePerEntryThenDeletesTheFile) {
  MemoryPlatform memory;
  // A refused delete leaves the file, so its content can be seen.
  memory.file_system.delete_errors["net_tree.tm0"] = EACCES;
  try {
    WriteNodeDump(memory.files, TwoEntryTable());
    // Without this the test would pass silently if the delete error were swallowed.
    ADD_FAILURE() << "no failure from the refused delete";
  } catch (const Failure& failure) {
    // The delete is the last step, so this site also shows that creating, writing and closing went
    // through.
    EXPECT_EQ(failure.site(), Site::kDeleteNodeDump);
  }
  // Every line ends in CR LF, the last one included.
  EXPECT_EQ(memory.file_system.files["net_tree.tm0"],
            "   1     1    {H}       0\r\n"
            "  27     2    {D}       1\r\n");
}

TEST(NodeDumpTest, FileIsCreatedAndGoneAfterwards) {
  MemoryPlatform memory;
  WriteNodeDump(memory.files, TwoEntryTable());
  EXPECT_EQ(memory.file_system.created, std::vector<std::string>{"net_tree.tm0"});
  // Exactly one delete is expected, so the dump does not try to clear the name beforehand with a
  // delete of its own.
  EXPECT_EQ(memory.file_system.deleted, std::vector<std::string>{"net_tree.tm0"});
  EXPECT_FALSE(memory.file_system.Exists("net_tree.tm0"));
}

TEST(NodeDumpTest, EmptyTableGivesAnEmptyFileThatIsDeleted) {
  MemoryPlatform memory;
  WriteNodeDump(memory.files, NodeTable());
  EXPECT_EQ(memory.file_system.created, std::vector<std::string>{"net_tree.tm0"});
  EXPECT_EQ(memory.file_system.deleted, std::vector<std::string>{"net_tree.tm0"});
  EXPECT_FALSE(memory.file_system.Exists("net_tree.tm0"));

  // A second platform refuses the delete, to show that the file was empty and not merely gone.
  MemoryPlatform kept;
  kept.file_system.delete_errors["net_tree.tm0"] = EACCES;
  EXPECT_THROW(WriteNodeDump(kept.files, NodeTable()), Failure);
  EXPECT_EQ(kept.file_system.files["net_tree.tm0"], "");
}

// The name may already be taken when a run starts; creating the dump must cope with that and not
// fail.
TEST(NodeDumpTest, FileLeftFromAnEarlierRunIsGone) {
  MemoryPlatform memory;
  memory.file_system.files["net_tree.tm0"] = "old dump\r\nwith lines\r\n";
  WriteNodeDump(memory.files, TwoEntryTable());
  EXPECT_FALSE(memory.file_system.Exists("net_tree.tm0"));
}

TEST(NodeDumpTest, FailuresNameTheirStep) {
  MemoryPlatform create_refused;
  create_refused.file_system.create_errors["net_tree.tm0"] = EACCES;
  MemoryPlatform disk_full;
  disk_full.file_system.write_faults["net_tree.tm0"] = {10, ENOSPC};
  const struct {
    // A reference, so that each case runs on the very platform whose fault was set above.
    MemoryPlatform& memory;
    Site site;
  } cases[] = {
      {create_refused, Site::kCreateNodeDump},
      // The lines of a small dump are held until the file is closed, so a full disk shows then.
      {disk_full, Site::kCloseNodeDump},
  };
  for (const auto& failing : cases) {
    try {
      WriteNodeDump(failing.memory.files, TwoEntryTable());
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.site(), failing.site);
    }
  }
}

}  // namespace
}  // namespace net_tree
