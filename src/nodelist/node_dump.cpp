#include "nodelist/node_dump.h"

#include <string_view>

#include "driver/text_helpers.h"

namespace net_tree {

namespace {

constexpr std::string_view kNodeDumpName = "net_tree.tm0";
constexpr std::string_view kFieldGap = "    ";

}  // namespace

std::string NodeDumpLine(const Entry& entry) {
  std::string line = NumberField(entry.node_number, 4);
  line += kFieldGap;
  line += NumberField(entry.level, 2);
  line += kFieldGap;
  line += TextField(entry.modem_code, 3);
  line += kFieldGap;
  line += NumberField(entry.server, 4);
  return line;
}

void WriteNodeDump(Files& files, const NodeTable& table) {
  files.CreateForWriting(Slot::k2, kNodeDumpName, Site::kCreateNodeDump);
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    files.WriteLine(Slot::k2, NodeDumpLine(table.at(index)), Site::kWriteNodeDump);
  }
  files.Close(Slot::k2, Site::kCloseNodeDump);
  files.Delete(kNodeDumpName, Site::kDeleteNodeDump);
}

}  // namespace net_tree
