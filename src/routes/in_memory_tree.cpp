#include "routes/in_memory_tree.h"

#include "routes/route_keys.h"
#include "routes/transformation.h"

namespace net_tree {

std::vector<std::string> TreeLinesInMemory(const NodeTable& table) {
  return UnpackedLines(TransformSortedKeys(SortedRouteKeys(table)));
}

}  // namespace net_tree
