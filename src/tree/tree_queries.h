// What the reviews ask of a tree: a node's place, its route to the root and the nodes it
// serves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tree/tree_model.h"

namespace net_tree {

/// One step of a route: a node and its modem code.
struct RouteHop {
  std::int16_t node_number = 0;
  std::string_view modem_code;

  bool operator==(const RouteHop&) const = default;
};

/// The position in tree.nodes() of the node with this number; none when it is not in the tree.
std::optional<std::size_t> PlaceInTree(const TreeModel& tree, std::int16_t node_number);

/// The route of the node at `place` to the root: the node first, the root last.
std::vector<RouteHop> RouteOf(const TreeModel& tree, std::size_t place);

/// The nodes the node at `place` serves directly and in all (those below them included).
std::size_t ServedDirectly(const TreeModel& tree, std::size_t place);
std::size_t ServedInAll(const TreeModel& tree, std::size_t place);

/// "5211 → 5210 → 1", or with the modem codes "5211 {1} → 5210 {2} → 1 {D}", in UTF-8.
std::string RouteText(const std::vector<RouteHop>& route, bool with_modem_codes);

}  // namespace net_tree
