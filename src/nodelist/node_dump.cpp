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
// Enough for a line whose three numbers all overflow their fields, and its end, so one buffer
// serves all.
constexpr std::size_t kDumpLineRoom =
    2 * NumberFieldRoom(kNodeNumberWidth) + NumberFieldRoom(kLevelWidth) + 3 * kFieldGap.size() +
    static_cast<std::size_t>(kCodeWidth) + OutputFile::kLineEnd.size();
using DumpLineRoom = std::array<char, kDumpLineRoom>;

char* PutText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// The line is written straight into a small array, field by field; gives the line's end.
char* PutNodeDumpLine(DumpLineRoom& room, const Entry& entry) {
  char* out = room.data();
  out = PutNumberField(out, entry.node_number, kNodeNumberWidth);
  out = PutText(out, kFieldGap);
  out = PutNumberField(out, entry.level, kLevelWidth);
  out = PutText(out, kFieldGap);
  out = PutTextField(out, entry.modem_code, kCodeWidth);
  out = PutText(out, kFieldGap);
  return PutNumberField(out, entry.server, kNodeNumberWidth);
}

}  // namespace

std::string NodeDumpLine(const Entry& entry) {
  DumpLineRoom room;
  return {room.data(), PutNodeDumpLine(room, entry)};
}

void WriteNodeDump(Files& files, const NodeTable& table) {
  OutputFile dump = files.CreateFresh(kNodeDumpName, Site::kCreateNodeDump);
  DumpLineRoom room;
  for (const Entry& entry : table.entries()) {
    // Each line is handed over whole with its end, in one piece.
    const char* const end = PutText(PutNodeDumpLine(room, entry), OutputFile::kLineEnd);
    dump.Write({room.data(), end}, Site::kWriteNodeDump);
  }
  dump.Close(Site::kCloseNodeDump);
  files.Delete(kNodeDumpName, Site::kDeleteNodeDump);
}

}  // namespace net_tree
