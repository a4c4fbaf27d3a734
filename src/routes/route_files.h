// The temporary files of the route phase and the command that sorts the route keys.
#pragma once

#include <string_view>

namespace net_tree {

/// The route keys, one line per entry, as they are written.
inline constexpr std::string_view kRouteKeyFile = "net_tree.tm1";
/// The route keys as the sort command leaves them.
inline constexpr std::string_view kSortedRouteFile = "net_tree.tm2";
/// The raw tree lines, written and read back.
inline constexpr std::string_view kTreeLineFile = "net_tree.tm3";

/// Sorts the route key file into the sorted route file.
inline constexpr std::string_view kSortCommand = "sort < net_tree.tm1 > net_tree.tm2";
static_assert(kSortCommand.find(kRouteKeyFile) < kSortCommand.find(kSortedRouteFile) &&
                  kSortCommand.find(kSortedRouteFile) != std::string_view::npos,
              "the sort command reads the route keys and writes the sorted route file");

}  // namespace net_tree
