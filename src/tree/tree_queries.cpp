/*
 * Answers questions about a built TreeModel: PlaceInTree turns a node number into a position in
 * nodes(), which the route and count functions take without a range check, and RouteText prints
 * what RouteOf collects.
 */
#include "tree/tree_queries.h"

#include <string>

namespace net_tree {

namespace {

constexpr std::string_view kRouteArrow = " \u2192 ";

}  // namespace

std::optional<std::size_t> PlaceInTree(const TreeModel& tree, std::int16_t node_number) {
  const std::vector<TreeModelNode>& nodes = tree.nodes();
  for (std::size_t place = 0; place < nodes.size(); ++place) {
    if (nodes[place].node_number == node_number) return place;
  }
  return std::nullopt;
}

std::vector<RouteHop> RouteOf(const TreeModel& tree, std::size_t place) {
  std::vector<RouteHop> route;
  // TreeModel::Add requires above to be an earlier position, so each step moves towards the front
  // and the loop ends.
  for (std::optional<std::size_t> at = place; at; at = tree.nodes()[*at].above) {
    const TreeModelNode& node = tree.nodes()[*at];
    route.push_back({node.node_number, node.modem_code});
  }
  return route;
}

std::size_t ServedDirectly(const TreeModel& tree, std::size_t place) {
  return tree.Below(place).size();
}

// In drawing order the nodes a node serves follow it, up to the next node at its level or above.
std::size_t ServedInAll(const TreeModel& tree, std::size_t place) {
  const std::vector<TreeModelNode>& nodes = tree.nodes();
  std::size_t end = place + 1;
  while (end < nodes.size() && nodes[end].level > nodes[place].level) ++end;
  // With levels 1, 2, 3, 2 and place 1, end stops at 3, giving 3 - 1 - 1 = 1.
  return end - place - 1;
}

std::string RouteText(const std::vector<RouteHop>& route, bool with_modem_codes) {
  std::string text;
  for (const RouteHop& hop : route) {
    // Text is empty only before the first hop, so no arrow leads or trails.
    if (!text.empty()) text += kRouteArrow;
    text += std::to_string(hop.node_number);
    if (with_modem_codes) {
      text += ' ';
      text += hop.modem_code;
    }
  }
  return text;
}

}  // namespace net_tree
