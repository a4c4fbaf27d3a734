#include "nodelist/node_dump.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "text/fields.h"

namespace net_tree {

namespace {

constexpr std::string_view kNodeDumpName = "net_tree.tm0";
constexpr std::string_view kFieldGap = "    ";
// Enough for a line whose three numbers all overflow their fields, so one buffer serves all.
constexpr std::size_t kDumpLineRoom = 48;

void AppendNodeDumpLine(std::string& line, const Entry& entry) {
  AppendNodeNumber(line, entry.node_number);
  line += kFieldGap;
  AppendNumberField(line, entry.level, 2);
  line += kFieldGap;
  AppendTextField(line, entry.modem_code, 3);
  line += kFieldGap;
  AppendNodeNumber(line, entry.server);
}

}  // namespace

std::string NodeDumpLine(const Entry& entry) {
  std::string line;
  AppendNodeDumpLine(line, entry);
  return line;
}

void WriteNodeDump(Files& files, const NodeTable& table) {
  OutputFile dump = files.CreateFresh(kNodeDumpName, Site::kCreateNodeDump);
  std::string line;
  line.reserve(kDumpLineRoom);
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    line.clear();
    AppendNodeDumpLine(line, table.at(index));
    dump.WriteLine(line, Site::kWriteNodeDump);
  }
  dump.Close(Site::kCloseNodeDump);
  files.Delete(kNodeDumpName, Site::kDeleteNodeDump);
}

}  // namespace net_tree
