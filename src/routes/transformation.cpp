#include "routes/transformation.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nodelist/numeric_field.h"
#include "routes/crlf_lines.h"
#include "routes/route_files.h"
#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

namespace {

// Where the route open so far stands in the model: the position of the node at each level, none
// for an empty level, so that a node numbered 0 is not mistaken for an empty level.
class OpenRoute {
 public:
  bool Holds(std::size_t level) const { return places_[level].has_value(); }
  std::optional<std::size_t> PlaceAt(std::size_t level) const { return places_[level]; }

  void Put(std::size_t level, std::size_t place) {
    places_[level] = place;
    deepest_ = std::max(deepest_, level);
  }

  void ClearAbove(std::size_t level) {
    for (std::size_t deeper = level + 1; deeper <= deepest_; ++deeper) places_[deeper].reset();
    deepest_ = std::min(deepest_, level);
  }

 private:
  std::array<std::optional<std::size_t>, kMaxLevel + 1> places_{};
  std::size_t deepest_ = 0;  // no level deeper than this holds a node
};

// Whole fields at the start of `key` that are the same text as in `previous`.
std::size_t SharedFieldCount(std::string_view previous, std::string_view key) {
  const std::size_t length = std::min(previous.size(), key.size());
  const auto first_difference =
      std::mismatch(previous.begin(), previous.begin() + length, key.begin()).first;
  return static_cast<std::size_t>(first_difference - previous.begin()) / kCellWidth;
}

std::string_view ModemCodeOf(std::int16_t node_number, const NodeTable& table) {
  const std::int16_t index = table.IndexOf(node_number);
  if (index == 0) return {};
  return table.at(index).modem_code;
}

// Builds the tree model key by key.
class TreeBuilder {
 public:
  explicit TreeBuilder(const NodeTable& table) : table_(table) {
    model_.Reserve(static_cast<std::size_t>(table.count()));
  }

  // The text of the key before stays as it is until the next key is added.
  void AddKey(std::string_view key) {
    // The fields this key shares with the key before it already hold their nodes in the open
    // route, where they would change nothing: only the fields after them are read.
    const std::size_t shared = SharedFieldCount(previous_key_, key);
    previous_key_ = key;
    key.remove_prefix(shared * kCellWidth);
    for (std::size_t level = shared + 1; !key.empty(); ++level) {
      const std::string_view field = key.substr(0, kCellWidth);
      key.remove_prefix(field.size());
      AddNode(level, ParseNumericField(field, Site::kSortedFieldValue));
    }
  }

  TreeModel Finish() && { return std::move(model_); }

 private:
  void AddNode(std::size_t level, std::int16_t node_number) {
    if (level > static_cast<std::size_t>(kMaxLevel)) {
      throw Failure(ErrorNumber::kIndexOutOfRange, Site::kSortedFieldLevel,
                    std::string(kSortedRouteFile) + ": a sorted route key has more than " +
                        std::to_string(kMaxLevel) + " levels");
    }
    if (!route_.Holds(level)) return Place(level, node_number, false);
    if (NodeAt(level) == node_number) return;  // it stands on an earlier line
    Place(level, node_number, true);
    route_.ClearAbove(level);
  }

  std::int16_t NodeAt(std::size_t level) const {
    return model_.nodes()[*route_.PlaceAt(level)].node_number;
  }

  void Place(std::size_t level, std::int16_t node_number, bool starts_line) {
    TreeModelNode node;
    node.node_number = node_number;
    node.level = static_cast<std::int16_t>(level);
    node.modem_code = ModemCodeOf(node_number, table_);
    node.starts_line = starts_line;
    // The fields before this one are placed or shared, so the level above holds its server.
    assert(level == 1 || route_.Holds(level - 1));
    if (level > 1) {
      node.above = route_.PlaceAt(level - 1);
      node.server = NodeAt(level - 1);
    }
    route_.Put(level, model_.nodes().size());
    model_.Add(node);
  }

  const NodeTable& table_;
  OpenRoute route_;
  std::string_view previous_key_;
  TreeModel model_;
};

void WriteTreeLines(OutputFile& file, const PackedLines& tree_lines) {
  for (std::size_t index = 0; index < tree_lines.size(); ++index) {
    file.WriteLine(tree_lines[index], Site::kWriteTreeLineFile);
  }
}

// The size of the tree line file that holds `lines`: each line with its CR LF.
std::size_t TreeLineFileSize(const PackedLines& lines) {
  return lines.text().size() + OutputFile::kLineEnd.size() * lines.size();
}

// Reads the tree line file back, which must hold the lines written to it, each ended by CR LF,
// and nothing more (reading at most one byte more than they take), and deletes it.
void ReadBackTreeLines(Files& files, const PackedLines& written) {
  CrLfLinesMatcher<PackedLines> matcher(written);
  files.ReadOwnInBlocks(
      kTreeLineFile, TreeLineFileSize(written) + 1,
      [&](std::string_view block) { matcher.Take(block); }, Site::kOpenTreeLineFile,
      Site::kReadTreeLineFile);
  if (!matcher.Matched()) {
    throw Failure(ErrorNumber::kDeviceIoError, Site::kReadTreeLineFile,
                  std::string(kTreeLineFile) + ": not the lines written to it");
  }
  files.Delete(kTreeLineFile, Site::kDeleteTreeLineFile);
}

// The tree line file through: the raw lines written to it and read back, the sorted route file
// deleted between.
void WriteAndReadBack(Files& files, OutputFile& tree_line_file, const PackedLines& raw_lines) {
  WriteTreeLines(tree_line_file, raw_lines);
  tree_line_file.Close(Site::kCloseTreeLineFileOut);
  files.Delete(kSortedRouteFile, Site::kDeleteSortedRoutes);
  // Once read back, the lines written are the lines the file gives.
  ReadBackTreeLines(files, raw_lines);
}

}  // namespace

TreeModel TransformSortedKeys(std::span<const std::string_view> sorted_keys,
                              const NodeTable& table) {
  TreeBuilder builder(table);
  for (const std::string_view key : sorted_keys) builder.AddKey(key);
  return std::move(builder).Finish();
}

LoadedTree TransformAndLoadRoutes(Files& files, SortedRouteFile sorted, const NodeTable& table) {
  OutputFile tree_line_file = files.CreateFresh(kTreeLineFile, Site::kCreateTreeLineFile);
  TreeModel model = TransformSortedKeys(sorted.keys, table);
  // The tree holds nothing of the sorted keys: their text is let go, and the tree lines take its
  // pages.
  sorted = SortedRouteFile{};
  PackedLines raw_lines = RawTreeLines(model);
  WriteAndReadBack(files, tree_line_file, raw_lines);
  return {std::move(model), std::move(raw_lines)};
}

LoadedTree TransformRoutes(std::span<const std::string_view> sorted_keys, const NodeTable& table) {
  TreeModel model = TransformSortedKeys(sorted_keys, table);
  PackedLines raw_lines = RawTreeLines(model);
  return {std::move(model), std::move(raw_lines)};
}

LoadedTree LoadRoutes(Files& files, LoadedTree transformed) {
  OutputFile tree_line_file = files.CreateFresh(kTreeLineFile, Site::kCreateTreeLineFile);
  WriteAndReadBack(files, tree_line_file, transformed.lines);
  return transformed;
}

}  // namespace net_tree
