// The banner and the modem legend at the head of the console and of the tree file.
#pragma once

#include <string_view>

#include "net_tree_version.h"
#include "platform/platform.h"

namespace net_tree {

inline constexpr std::string_view kTitle = "Tarrowmesh Network Tree Version " NET_TREE_VERSION;
inline constexpr std::string_view kDate = "16th February 1992";

/// Clears the console and writes the seven banner lines to it, then, when `file_number` is
/// above 0, the same lines to that file slot.
void ShowBanner(Platform& platform, std::string_view title, std::string_view date, int file_number);

/// The eight legend lines, first to the console, then to the tree file.
void WriteModemLegend(Platform& platform);

}  // namespace net_tree
