#include "routes/read_list.h"

#include <optional>
#include <utility>

#include "routes/tracing.h"

namespace net_tree {

ReadList ReadAndPruneList(InputFile list, std::string shown_name, NodeTable table,
                          Reporter& reporter, Keep keep) {
  ReadList read{
      std::move(shown_name), list.StampAtOpen().modified_seconds, 0, {}, std::move(table), {}, {}};
  std::optional<KeepingReporter> keeping;
  Reporter& reports_to =
      keep == Keep::kReportsAndLines ? keeping.emplace(reporter, read.reports) : reporter;
  NodeLines node_lines = ReadNodeList(list, reports_to, read.table, keep);
  read.node_lines = node_lines.count;
  read.line_texts = std::move(node_lines.texts);
  list.Close(Site::kCloseNodeList);
  TraceAndPruneRoutes(reports_to, read.table);
  return read;
}

}  // namespace net_tree
