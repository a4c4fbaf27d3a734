#include "routes/sort_and_load.h"

#include <new>
#include <optional>
#include <utility>

namespace net_tree {

namespace {

// The tree of the keys in the order a correct sort gives them. Their fields lie within the
// deepest level and hold numbers that fit, so only memory can fail here; without it there is
// none, and the run goes on as it would have without this.
std::optional<LoadedTree> TreeOfExpectedKeys(RouteKeySort& sort, const NodeTable& table) {
  try {
    return TransformRoutes(sort.ExpectedKeys(), table);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

LoadedTree SortAndLoadRoutes(Files& files, RouteKeySort& sort, const NodeTable& table) {
  std::optional<LoadedTree> ahead = TreeOfExpectedKeys(sort, table);
  SortedRouteFile sorted = sort.Finish(files);
  if (ahead && sorted.expected) return LoadRoutes(files, std::move(*ahead));
  return TransformAndLoadRoutes(files, std::move(sorted), table);
}

}  // namespace net_tree
