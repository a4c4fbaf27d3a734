#include "routes/route_keys.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "routes/route_files.h"
#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

namespace {

void CheckLevelFits(const Entry& entry) {
  if (entry.level <= kMaxLevel) return;
  throw Failure(ErrorNumber::kIndexOutOfRange, Site::kRouteTooDeep,
                "node " + std::to_string(entry.node_number) + " is more than " +
                    std::to_string(kMaxLevel) + " levels deep");
}

// Room for the keys of all entries: five characters for each level of each route.
std::size_t KeyTextLength(const NodeTable& table) {
  std::size_t length = 0;
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    length += kCellWidth * static_cast<std::size_t>(
                               std::clamp<std::int16_t>(table.at(index).level, 0, kMaxLevel));
  }
  return length;
}

// The keys of a pruned table's entries. Each key is its server's key and one field more, so
// every key is built once, from the key above it. The keys stand end to end in one text.
class RouteKeyBuilder {
 public:
  explicit RouteKeyBuilder(const NodeTable& table)
      : table_(table), spans_(static_cast<std::size_t>(table.count()) + 1) {
    text_.reserve(KeyTextLength(table));
  }

  std::string_view KeyOf(std::int16_t index) {
    const Entry& entry = table_.at(index);
    CheckLevelFits(entry);
    // Up the route to the nearest entry whose key is known, then down again building keys.
    std::array<std::int16_t, kMaxLevel> unbuilt;
    std::size_t unbuilt_count = 0;
    const auto route_length = static_cast<std::size_t>(std::max<std::int16_t>(entry.level, 1));
    for (std::int16_t up = index; !spans_[Place(up)].built && unbuilt_count < route_length;
         up = ServerIndex(up)) {
      unbuilt[unbuilt_count++] = up;
      if (table_.at(up).level <= 1) break;
    }
    while (unbuilt_count > 0) Build(unbuilt[--unbuilt_count]);
    const Span& span = spans_[Place(index)];
    return std::string_view(text_).substr(span.offset, span.length);
  }

 private:
  struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool built = false;
  };

  static std::size_t Place(std::int16_t index) { return static_cast<std::size_t>(index); }

  std::int16_t ServerIndex(std::int16_t index) const {
    const std::int16_t server_index = table_.IndexOf(table_.at(index).server);
    assert(server_index != 0 && "a pruned table holds every server on a route");
    return server_index;
  }

  // Needs the key of the entry's server when the entry is below the root.
  void Build(std::int16_t index) {
    const Entry& entry = table_.at(index);
    Span& span = spans_[Place(index)];
    span.built = true;
    span.offset = text_.size();
    if (entry.level < 1) return;  // no route: an empty key
    if (entry.level > 1) {
      const std::int16_t server_index = ServerIndex(index);
      assert(table_.at(server_index).level == entry.level - 1);
      const Span& server = spans_[Place(server_index)];
      text_.append(text_, server.offset, server.length);
    }
    text_.push_back(' ');
    AppendNodeNumber(text_, entry.node_number);
    span.length = text_.size() - span.offset;
  }

  const NodeTable& table_;
  std::string text_;         // every key built so far
  std::vector<Span> spans_;  // by table index, where each key stands in text_
};

}  // namespace

std::string RouteKey(const NodeTable& table, std::int16_t index) {
  return std::string(RouteKeyBuilder(table).KeyOf(index));
}

std::vector<std::string> RouteKeys(const NodeTable& table) {
  RouteKeyBuilder builder(table);
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(table.count()));
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    keys.emplace_back(builder.KeyOf(index));
  }
  return keys;
}

void WriteAndSortRouteKeys(Platform& platform, OutputFile& tree_file, const NodeTable& table) {
  platform.console.EndLine();
  tree_file.EndLine(Site::kWriteTreeGap);
  OutputFile key_file = platform.files.CreateFresh(kRouteKeyFile, Site::kCreateRouteKeys);
  RouteKeyBuilder keys(table);
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    key_file.WriteLine(keys.KeyOf(index), Site::kWriteRouteKey);
  }
  key_file.Close(Site::kCloseRouteKeys);
  // The shell's redirection then opens the program's own empty file, whatever had its name.
  platform.files.CreateFresh(kSortedRouteFile, Site::kCreateSortedRoutes)
      .Close(Site::kCreateSortedRoutes);
  platform.commands.Run(kSortCommand, Site::kRunSort);
  platform.files.Delete(kRouteKeyFile, Site::kDeleteRouteKeys);
}

}  // namespace net_tree
