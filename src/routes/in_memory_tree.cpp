#include "routes/in_memory_tree.h"

#include <cstddef>

#include "routes/route_keys.h"
#include "routes/transformation.h"

namespace net_tree {

std::vector<std::string> TreeLinesInMemory(const NodeTable& table) {
  const PackedLines raw_lines = TransformSortedKeys(SortedRouteKeys(table));
  std::vector<std::string> lines;
  lines.reserve(raw_lines.size());
  for (std::size_t index = 0; index < raw_lines.size(); ++index)
    lines.emplace_back(raw_lines[index]);
  return lines;
}

}  // namespace net_tree
