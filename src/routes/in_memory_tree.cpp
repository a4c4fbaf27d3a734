#include "routes/in_memory_tree.h"

#include <algorithm>
#include <cstddef>

#include "routes/route_keys.h"
#include "routes/transformation.h"

namespace net_tree {

std::vector<std::string> TreeLinesInMemory(const NodeTable& table) {
  std::vector<std::string> keys = RouteKeys(table);
  // std::string compares its characters as unsigned bytes, the order of sort under LC_ALL=C.
  std::sort(keys.begin(), keys.end());
  PackedLines sorted_keys;
  for (const std::string& key : keys) sorted_keys.Add(key);
  const PackedLines raw_lines = TransformSortedKeys(sorted_keys);
  std::vector<std::string> lines;
  lines.reserve(raw_lines.size());
  for (std::size_t index = 0; index < raw_lines.size(); ++index)
    lines.emplace_back(raw_lines[index]);
  return lines;
}

}  // namespace net_tree
