#include "nodelist/node_dump.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "text/fields.h"

namespace net_tree {

namespace {

constexpr std::string_view kNodeDumpName = "net_tree.tm0";
constexpr std::string_view kFieldGap = "    ";
constexpr int kLevelWidth = 2;
constexpr int kCodeWidth = 3;
// Enough for a line whose three numbers all overflow their fields, so one buffer serves all.
constexpr std::size_t kDumpLineRoom = 2 * NumberFieldRoom(kNodeNumberWidth) +
                                      NumberFieldRoom(kLevelWidth) + 3 * kFieldGap.size() +
                                      static_cast<std::size_t>(kCodeWidth);

char* PutGap(char* out) {
  std::memcpy(out, kFieldGap.data(), kFieldGap.size());
  return out + kFieldGap.size();
}

// The line is written straight into a small array, field by field, and handed over whole.
std::string_view PutNodeDumpLine(std::array<char, kDumpLineRoom>& room, const Entry& entry) {
  char* out = room.data();
  out = PutNumberField(out, entry.node_number, kNodeNumberWidth);
  out = PutGap(out);
  out = PutNumberField(out, entry.level, kLevelWidth);
  out = PutGap(out);
  out = PutTextField(out, entry.modem_code, kCodeWidth);
  out = PutGap(out);
  out = PutNumberField(out, entry.server, kNodeNumberWidth);
  return {room.data(), static_cast<std::size_t>(out - room.data())};
}

}  // namespace

std::string NodeDumpLine(const Entry& entry) {
  std::array<char, kDumpLineRoom> room;
  return std::string(PutNodeDumpLine(room, entry));
}

void WriteNodeDump(Files& files, const NodeTable& table) {
  OutputFile dump = files.CreateFresh(kNodeDumpName, Site::kCreateNodeDump);
  std::array<char, kDumpLineRoom> room;
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    dump.WriteLine(PutNodeDumpLine(room, table.at(index)), Site::kWriteNodeDump);
  }
  dump.Close(Site::kCloseNodeDump);
  files.Delete(kNodeDumpName, Site::kDeleteNodeDump);
}

}  // namespace net_tree
