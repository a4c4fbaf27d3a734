/*
 * Builds the banner once as a list of strings and sends that one list first to the console and
 * then to the optional file, so the two cannot differ. The modem legend is fixed text and goes the
 * same way, but always to both.
 */
#include "driver/banner.h"

#include <array>
#include <string>

namespace net_tree {

namespace {

// The attribution ends with one blank: the date follows it on the same line.
constexpr std::string_view kAttribution = "Version dated ";
constexpr std::string_view kFirstContactLine =
    "    Send net_tree.txt with your node list corrections";
constexpr std::string_view kSecondContactLine = "    to the keeper of your network's bbslist.net.";

// The empty last entry is written as a blank line that closes the legend.
constexpr std::array<std::string_view, 8> kLegendLines = {
    "Modem Types: {D} HST/V32 Dual Standard",
    "             {H} HST",
    "             {V} V32",
    "             {C} CompuCom",
    "             {2} 2400",
    "             {1} 1200",
    "             {?} Unknown",
    "",
};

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
  for (std::string_view line : kLegendLines) WriteConsoleLine(output.console, line);
  for (std::string_view line : kLegendLines) output.tree_file.WriteLine(line, Site::kWriteLegend);
}

}  // namespace net_tree
