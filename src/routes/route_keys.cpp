#include "routes/route_keys.h"

#include <array>
#include <cassert>
#include <cstddef>

#include "driver/text_helpers.h"

namespace net_tree {

namespace {

constexpr std::string_view kRouteKeyFile = "net_tree.tm1";
constexpr std::size_t kFieldWidth = 5;

void CheckLevelFits(const Entry& entry) {
  if (entry.level <= kMaxLevel) return;
  throw Failure(ErrorNumber::kIndexOutOfRange, Site::kRouteTooDeep,
                "node " + std::to_string(entry.node_number) + " is more than " +
                    std::to_string(kMaxLevel) + " levels deep");
}

}  // namespace

std::string RouteKey(const NodeTable& table, std::int16_t index) {
  const Entry& entry = table.at(index);
  CheckLevelFits(entry);
  assert(entry.level >= 0);
  // The route is found from the entry up, so it is collected first and written root first.
  std::array<std::int16_t, kMaxLevel + 1> route{};
  std::int16_t route_index = index;
  for (std::int16_t level = entry.level; level >= 1; --level) {
    const Entry& on_route = table.at(route_index);
    route[static_cast<std::size_t>(level)] = on_route.node_number;
    if (level > 1) route_index = table.IndexOf(on_route.server);
  }
  std::string key;
  key.reserve(kFieldWidth * static_cast<std::size_t>(entry.level));
  for (std::int16_t level = 1; level <= entry.level; ++level) {
    key.push_back(' ');
    key.append(NumberField(route[static_cast<std::size_t>(level)], 4));
  }
  return key;
}

void WriteAndSortRouteKeys(Platform& platform, const NodeTable& table) {
  platform.console.EndLine();
  platform.files.EndLine(kTreeFileSlot, Site::kWriteTreeGap);
  platform.files.CreateForWriting(Slot::k1, kRouteKeyFile, Site::kCreateRouteKeys);
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    platform.files.WriteLine(Slot::k1, RouteKey(table, index), Site::kWriteRouteKey);
  }
  platform.files.Close(Slot::k1, Site::kCloseRouteKeys);
  platform.commands.Run(kSortCommand, Site::kRunSort);
  platform.files.Delete(kRouteKeyFile, Site::kDeleteRouteKeys);
}

}  // namespace net_tree
