#include "nodelist/node_dump.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/test_nodes.h"
#include "platform/testing/expect_failure.h"
#include "platform/testing/memory_platform.h"

namespace net_tree {
namespace {

struct DumpLineCase {
  TestNode node;
  std::string_view line;
};

TEST(NodeDumpTest, LineFillsThePicture) {
  // Node number, server, level, modem code.
  const DumpLineCase cases[] = {
      {{1, 0, 1, "{H}"}, "   1     1    {H}       0"},
      {{27, 1, 2, "{D}"}, "  27     2    {D}       1"},
      {{9999, -999, 20, "{?}"}, "9999    20    {?}    -999"},
      // A number too wide for its field is written as "%", its digits and a blank, and
      // everything after it moves right.
      {{10000, 1, 3, "{V}"}, "%10000      3    {V}       1"},
      {{12, 1, 100, "{C}"}, "  12    %100     {C}       1"},
      {{-1000, 32767, -5, "{2}"}, "%-1000     -5    {2}    %32767 "},
  };
  for (const DumpLineCase& dump : cases) {
    EXPECT_EQ(NodeDumpLine(MakeEntry(dump.node)), dump.line);
  }
}

const std::vector<TestNode> kTwoEntries = {{1, 0, 1, "{H}"}, {27, 1, 2, "{D}"}};

struct DumpCase {
  const char* name;
  std::vector<TestNode> nodes;
  std::string earlier_dump;  // left by an earlier run; empty for none
  std::string dump;
};

TEST(NodeDumpTest, WritesOneLinePerEntryThenDeletesTheFile) {
  const DumpCase cases[] = {
      {"two entries", kTwoEntries, "",
       "   1     1    {H}       0\r\n  27     2    {D}       1\r\n"},
      {"empty table", {}, "", ""},
      {"file left by an earlier run", kTwoEntries, "old dump\r\nwith more lines\r\nthan now\r\n",
       "   1     1    {H}       0\r\n  27     2    {D}       1\r\n"},
  };
  for (const DumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NodeTable table = MakeTable(c.nodes);
    // A refused delete leaves the file, so its content can be seen.
    MemoryPlatform kept;
    if (!c.earlier_dump.empty()) kept.file_system.files["net_tree.tm0"] = c.earlier_dump;
    kept.file_system.delete_errors["net_tree.tm0"] = EACCES;
    ExpectFailure([&] { WriteNodeDump(kept.files, table); }, ErrorNumber::kPermissionDenied,
                  Site::kDeleteNodeDump, "net_tree.tm0: permission denied");
    EXPECT_EQ(kept.file_system.files.at("net_tree.tm0"), c.dump);

    MemoryPlatform memory;
    if (!c.earlier_dump.empty()) memory.file_system.files["net_tree.tm0"] = c.earlier_dump;
    WriteNodeDump(memory.files, table);
    EXPECT_EQ(memory.file_system.created, std::vector<std::string>{"net_tree.tm0"});
    EXPECT_EQ(memory.file_system.deleted, std::vector<std::string>{"net_tree.tm0"});
    EXPECT_FALSE(memory.file_system.Exists("net_tree.tm0"));
  }
}

TEST(NodeDumpTest, FailuresNameTheirStep) {
  MemoryPlatform create_refused;
  create_refused.file_system.create_errors["net_tree.tm0"] = EACCES;
  ExpectFailure([&] { WriteNodeDump(create_refused.files, MakeTable(kTwoEntries)); },
                ErrorNumber::kPermissionDenied, Site::kCreateNodeDump,
                "net_tree.tm0: permission denied");

  // The lines of a small dump are held until the file is closed, so a full disk shows then.
  MemoryPlatform disk_full;
  disk_full.file_system.write_faults["net_tree.tm0"] = {.limit = 10, .error = ENOSPC};
  ExpectFailure([&] { WriteNodeDump(disk_full.files, MakeTable(kTwoEntries)); },
                ErrorNumber::kDiskFull, Site::kCloseNodeDump,
                "net_tree.tm0: no space left on device");
  EXPECT_EQ(disk_full.file_system.files.at("net_tree.tm0"), "   1     1");
  EXPECT_TRUE(disk_full.file_system.deleted.empty());
}

}  // namespace
}  // namespace net_tree
