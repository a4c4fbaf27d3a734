#include "routes/transformation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nodelist/node_table.h"
#include "nodelist/numeric_field.h"
#include "routes/route_files.h"
#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

namespace {

constexpr std::size_t kMaxLineLength = kCellWidth * static_cast<std::size_t>(kMaxLevel);
// A node on the line of the node above it, and a node that starts a line of its own.
constexpr char kSameLineConnector = kHorizontal;
constexpr char kNewLineConnector = kCorner;

// The route open in the sketch: the node at each level, and whether a level holds one at all,
// so that a node numbered 0 is not mistaken for an empty level.
class OpenRoute {
 public:
  bool Holds(std::size_t level) const { return occupied_[level]; }
  std::int16_t NodeAt(std::size_t level) const { return nodes_[level]; }

  void Put(std::size_t level, std::int16_t node_number) {
    nodes_[level] = node_number;
    occupied_[level] = true;
  }

  void ClearAbove(std::size_t level) {
    for (std::size_t deeper = level + 1; deeper < occupied_.size(); ++deeper) {
      occupied_[deeper] = false;
    }
  }

 private:
  std::array<std::int16_t, kMaxLevel + 1> nodes_{};
  std::array<bool, kMaxLevel + 1> occupied_{};
};

// Characters at the start of `a` and `b` that are the same, compared eight at a time: keys
// that share all fields but the last are the common case.
std::size_t CommonPrefixLength(std::string_view a, std::string_view b) {
  const std::size_t length = std::min(a.size(), b.size());
  std::size_t common = 0;
  for (; common + sizeof(std::uint64_t) <= length; common += sizeof(std::uint64_t)) {
    std::uint64_t a_word;
    std::uint64_t b_word;
    std::memcpy(&a_word, a.data() + common, sizeof a_word);
    std::memcpy(&b_word, b.data() + common, sizeof b_word);
    if (a_word != b_word) break;
  }
  while (common < length && a[common] == b[common]) ++common;
  return common;
}

// Whole fields at the start of `key` that are the same text as in `previous`.
std::size_t SharedFieldCount(std::string_view previous, std::string_view key) {
  return CommonPrefixLength(previous, key) / kCellWidth;
}

// An empty first cell and vertical marks up to the deepest level.
const std::string& NewLinePrefix() {
  static const std::string prefix = [] {
    std::string cells(kCellWidth, ' ');
    while (cells.size() < kMaxLineLength) {
      cells.push_back(kVertical);
      cells.append(kCellWidth - 1, ' ');
    }
    return cells;
  }();
  return prefix;
}

// Builds the raw tree lines key by key.
class TreeSketch {
 public:
  // A key adds at most as many characters as it has, a line of its own at most.
  explicit TreeSketch(const PackedLines& sorted_keys) {
    lines_.Reserve(sorted_keys.size() + 1, sorted_keys.text_length());
  }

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

  PackedLines Finish() && {
    lines_.EndLine();
    return std::move(lines_);
  }

 private:
  void AddNode(std::size_t level, std::int16_t node_number) {
    if (level > static_cast<std::size_t>(kMaxLevel)) {
      throw Failure(ErrorNumber::kIndexOutOfRange, Site::kSortedFieldLevel,
                    std::string(kSortedRouteFile) + ": a sorted route key has more than " +
                        std::to_string(kMaxLevel) + " levels");
    }
    if (!route_.Holds(level)) {
      AppendNodeCell(kSameLineConnector, node_number);
      route_.Put(level, node_number);
      return;
    }
    if (route_.NodeAt(level) == node_number) return;  // it stands on an earlier line
    StartLineAt(level);
    AppendNodeCell(kNewLineConnector, node_number);
    route_.Put(level, node_number);
    route_.ClearAbove(level);
  }

  // The cells before `level` of a new line: the empty first cell, then vertical marks.
  void StartLineAt(std::size_t level) {
    lines_.EndLine();
    lines_.text().append(std::string_view(NewLinePrefix()).substr(0, kCellWidth * (level - 1)));
  }

  void AppendNodeCell(char connector, std::int16_t node_number) {
    lines_.text().push_back(connector);
    AppendNodeNumber(lines_.text(), node_number);
  }

  OpenRoute route_;
  std::string_view previous_key_;  // within the caller's keys, which outlive the sketch
  PackedLines lines_;
};

void WriteTreeLines(OutputFile& file, const PackedLines& tree_lines) {
  for (std::size_t index = 0; index < tree_lines.size(); ++index) {
    file.WriteLine(tree_lines[index], Site::kWriteTreeLineFile);
  }
}

PackedLines AllocateTreeLines() {
  try {
    PackedLines tree_lines;
    tree_lines.Reserve(kTreeLineCapacity, kTreeLineCapacity * kMaxLineLength);
    return tree_lines;
  } catch (const std::bad_alloc&) {
    throw Failure(ErrorNumber::kOutOfMemory, Site::kAllocateTreeLines,
                  "out of memory for the tree lines");
  }
}

// The lines of the tree line file, each read into one reused string and packed.
PackedLines LoadTreeLines(Files& files) {
  PackedLines tree_lines = AllocateTreeLines();
  InputFile tree_line_file = files.OpenOwnForReading(kTreeLineFile, Site::kOpenTreeLineFile);
  std::string line;
  while (tree_lines.size() < kTreeLineCapacity &&
         tree_line_file.ReadLine(line, Site::kReadTreeLineFile)) {
    tree_lines.Add(line);
  }
  if (!tree_line_file.AtEnd(Site::kReadTreeLineFile)) {
    throw Failure(ErrorNumber::kIndexOutOfRange, Site::kTreeLineCount,
                  std::string(kTreeLineFile) + ": more than " + std::to_string(kTreeLineCapacity) +
                      " tree lines");
  }
  tree_line_file.Close(Site::kCloseTreeLineFileIn);
  files.Delete(kTreeLineFile, Site::kDeleteTreeLineFile);
  return tree_lines;
}

}  // namespace

PackedLines TransformSortedKeys(const PackedLines& sorted_keys) {
  TreeSketch sketch(sorted_keys);
  for (std::size_t index = 0; index < sorted_keys.size(); ++index)
    sketch.AddKey(sorted_keys[index]);
  return std::move(sketch).Finish();
}

std::vector<std::string> UnpackedLines(const PackedLines& lines) {
  std::vector<std::string> unpacked;
  unpacked.reserve(lines.size());
  for (std::size_t index = 0; index < lines.size(); ++index) unpacked.emplace_back(lines[index]);
  return unpacked;
}

TransformationInAdvance::TransformationInAdvance(const PackedLines& sorted_keys) {
  try {
    lines_ = TransformSortedKeys(sorted_keys);
  } catch (...) {
    failure_ = std::current_exception();
  }
}

const PackedLines& TransformationInAdvance::LinesOrFailure() const {
  if (failure_) std::rethrow_exception(failure_);
  return lines_;
}

PackedLines TransformAndLoadRoutes(Files& files, const TransformationInAdvance& transformation) {
  InputFile sorted_routes = files.OpenOwnForReading(kSortedRouteFile, Site::kOpenSortedRoutes);
  // The tree line file is created before the first key is read, as the two files are opened
  // together.
  OutputFile tree_line_file = files.CreateFresh(kTreeLineFile, Site::kCreateTreeLineFile);
  // The sort's checked result is the keys the transformation was made of, so it is read only
  // for what reading it may meet.
  sorted_routes.SkipToEnd(Site::kReadSortedRoute);
  WriteTreeLines(tree_line_file, transformation.LinesOrFailure());
  tree_line_file.Close(Site::kCloseTreeLineFileOut);
  sorted_routes.Close(Site::kCloseSortedRoutes);
  files.Delete(kSortedRouteFile, Site::kDeleteSortedRoutes);
  return LoadTreeLines(files);
}

}  // namespace net_tree
