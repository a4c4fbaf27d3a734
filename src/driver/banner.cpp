#include "driver/banner.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "nodelist/modem.h"

namespace net_tree {

namespace {

// The attribution ends with one blank: the date follows it on the same line.
constexpr std::string_view kAttribution = "Version dated ";
constexpr std::string_view kFirstContactLine =
    "    Send net_tree.txt with your node list corrections";
constexpr std::string_view kSecondContactLine = "    to the keeper of your network's bbslist.net.";

// The legend's first line names it; the codes of the lines after it stand under the first one.
constexpr std::string_view kLegendHead = "Modem Types: ";

// One line per modem code, then an empty line.
std::vector<std::string> LegendLines() {
  std::vector<std::string> lines;
  for (const ModemMeaning& entry : ModemLegend()) {
    std::string line =
        lines.empty() ? std::string(kLegendHead) : std::string(kLegendHead.size(), ' ');
    line += entry.code;
    line += ' ';
    line += entry.meaning;
    lines.push_back(std::move(line));
  }
  lines.emplace_back();
  return lines;
}

void WriteConsoleLine(Console& console, std::string_view line) {
  console.Write(line);
  console.EndLine();
}

}  // namespace

void ShowBanner(Console& console, std::string_view title, std::string_view date, OutputFile* file) {
  // The rule is as long as the title in bytes: 35 for kTitle, none for an empty title, which
  // leaves an empty line.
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
  const std::vector<std::string> lines = LegendLines();
  for (const std::string& line : lines) WriteConsoleLine(output.console, line);
  for (const std::string& line : lines) output.tree_file.WriteLine(line, Site::kWriteLegend);
}

}  // namespace net_tree
