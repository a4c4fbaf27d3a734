#include "driver/banner.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <string>

#include "nodelist/modem.h"

namespace net_tree {

namespace {

// The attribution ends with one blank: the date follows it on the same line.
constexpr std::string_view kAttribution = "Version dated ";
constexpr std::string_view kFirstContactLine =
    "    Send net_tree.txt with your node list corrections";
constexpr std::string_view kSecondContactLine = "    to the keeper of your network's bbslist.net.";

constexpr std::string_view kLegendHead = "Modem Types: ";
// Room for the longest line of the legend.
using LegendLineRoom = std::array<char, 64>;

// "Modem Types: {D} HST/V32 Dual Standard" for the first code, its blanks before any other, made
// in `room`: the draw run takes no memory for its legend.
std::string_view LegendLine(LegendLineRoom& room, const ModemCodeMeaning& code, bool first) {
  std::size_t size = 0;
  const auto append = [&](std::string_view text) {
    assert(size + text.size() <= room.size() && "the legend's lines fit their room");
    std::copy(text.begin(), text.end(), room.begin() + static_cast<std::ptrdiff_t>(size));
    size += text.size();
  };
  if (first) {
    append(kLegendHead);
  } else {
    std::fill_n(room.begin(), kLegendHead.size(), ' ');
    size = kLegendHead.size();
  }
  append(code.code);
  append(" ");
  append(code.meaning);
  return {room.data(), size};
}

// Every code's line, then the empty line that ends the legend.
template <typename WriteLine>
void ForEachLegendLine(WriteLine write_line) {
  LegendLineRoom room;
  bool first = true;
  for (const ModemCodeMeaning& code : ModemCodes()) {
    write_line(LegendLine(room, code, first));
    first = false;
  }
  write_line(std::string_view());
}

void WriteConsoleLine(Console& console, std::string_view line) {
  console.Write(line);
  console.EndLine();
}

}  // namespace

void ShowBanner(Console& console, std::string_view title, std::string_view date, OutputFile* file) {
  const std::array<std::string, 7> lines = {
      std::string(title),
      std::string(title.size(), '='),
      "",
      std::string(kAttribution) + std::string(date),
      std::string(kFirstContactLine),
      std::string(kSecondContactLine),
      "",
  };
  console.Clear();
  for (const std::string& line : lines) WriteConsoleLine(console, line);
  if (file == nullptr) return;
  for (const std::string& line : lines) file->WriteLine(line, Site::kWriteBanner);
}

void WriteModemLegend(const RunOutput& output) {
  ForEachLegendLine([&](std::string_view line) { WriteConsoleLine(output.console, line); });
  ForEachLegendLine(
      [&](std::string_view line) { output.tree_file.WriteLine(line, Site::kWriteLegend); });
}

}  // namespace net_tree
