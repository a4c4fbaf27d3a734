/*
 * Makes the tree without files, keeping the key strings in `keys` while the transformation reads
 * them through views.
 */
#include "routes/in_memory_tree.h"

#include <string>
#include <string_view>
#include <vector>

#include "routes/route_keys.h"
#include "routes/transformation.h"

namespace net_tree {

TreeModel TreeInMemory(const NodeTable& table) {
  const std::vector<std::string> keys = SortedRouteKeys(table);
  return TransformSortedKeys(std::vector<std::string_view>(keys.begin(), keys.end()), table);
}

}  // namespace net_tree
