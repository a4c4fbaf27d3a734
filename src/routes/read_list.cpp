#include "routes/read_list.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "nodelist/listing.h"
#include "routes/tracing.h"

namespace net_tree {

std::string ListingOfLine(const ReadList& list, std::int64_t line_number) {
  if (line_number < 1 || static_cast<std::size_t>(line_number) > list.line_texts.size()) return {};
  return ListingOf(list.line_texts[static_cast<std::size_t>(line_number - 1)]);
}

std::string ListingOfNode(const ReadList& list, std::int16_t node_number) {
  const std::int16_t index = list.table.IndexOf(node_number);
  return index == 0 ? std::string() : ListingOfLine(list, list.table.at(index).line_number);
}

std::vector<std::string> TreeListings(const ReadList& list) {
  std::vector<std::string> listings;
  listings.reserve(list.tree.nodes().size());
  for (const TreeModelNode& node : list.tree.nodes()) {
    listings.push_back(ListingOfNode(list, node.node_number));
  }
  return listings;
}

ReadList ReadAndPruneList(InputFile list, std::string shown_name, NodeTable table,
                          Reporter& reporter, Keep keep) {
  ReadList read{std::move(shown_name), 0, {}, std::move(table), {}, {}};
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
