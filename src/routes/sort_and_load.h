// The sorted route keys into the tree, the transformation done while the sort runs.
#pragma once

#include "nodelist/node_table.h"
#include "platform/files.h"
#include "routes/route_keys.h"
#include "routes/transformation.h"

namespace net_tree {

/// RouteKeySort::Finish and then TransformAndLoadRoutes on its keys, with the same tree, files
/// and failures; the transformation is done ahead. While the sort runs, the keys in the order
/// a correct sort gives them are transformed (TransformRoutes); a result that is those keys is
/// compared with them as it is read, and that tree goes through the tree line file
/// (LoadRoutes). Any other result is checked and transformed as it stands. Without memory for
/// the tree made ahead, it is made after the sort.
LoadedTree SortAndLoadRoutes(Files& files, RouteKeySort& sort, const NodeTable& table);

}  // namespace net_tree
