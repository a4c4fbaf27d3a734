// The banner and the modem legend at the head of the console and of the tree file.
#pragma once

#include <string_view>

#include "nodelist/report.h"
#include "platform/console.h"
#include "platform/files.h"

namespace net_tree {

// The title belongs to the output format, which operators compare byte for byte: it stays as
// it is when the program's own version (--version) moves on.
inline constexpr std::string_view kTitle = "Tarrowmesh Network Tree Version 6.0";
inline constexpr std::string_view kDate = "16th February 1992";

/// Clears the console and writes the seven banner lines to it, then, when `file` is given, the
/// same lines to that file.
void ShowBanner(Console& console, std::string_view title, std::string_view date, OutputFile* file);

/// The eight legend lines, first to the console, then to the tree file.
void WriteModemLegend(const RunOutput& output);

}  // namespace net_tree
