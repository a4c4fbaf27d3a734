#include "routes/in_memory_tree.h"

#include "routes/route_keys.h"
#include "routes/transformation.h"

namespace net_tree {

TreeModel TreeInMemory(const NodeTable& table) {
  return TransformSortedKeys(SortedRouteKeys(table), table);
}

}  // namespace net_tree
