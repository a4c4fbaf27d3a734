#include "routes/route_keys.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

constexpr std::string_view kLineEnd = "\r\n";

// The lines in plain byte order: bytes compared as unsigned, a line before the longer lines it
// begins, as std::string_view compares them. That is the order of the sort command under
// LC_ALL=C on lines split at LF only, each with the CR of its CR LF, as keys hold no byte below
// a CR.
std::vector<std::string_view> InByteOrder(const PackedLines& lines) {
  std::vector<std::string_view> ordered;
  ordered.reserve(lines.size());
  for (std::size_t index = 0; index < lines.size(); ++index) ordered.push_back(lines[index]);
  std::sort(ordered.begin(), ordered.end());
  return ordered;
}

// True when `content` is the sorted keys, each ended by CR LF, and nothing more.
bool HoldsExactly(std::string_view content, const std::vector<std::string_view>& sorted_keys) {
  for (const std::string_view key : sorted_keys) {
    if (!content.starts_with(key)) return false;
    content.remove_prefix(key.size());
    if (!content.starts_with(kLineEnd)) return false;
    content.remove_prefix(kLineEnd.size());
  }
  return content.empty();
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

PackedLines SortedRouteKeys(const NodeTable& table) {
  RouteKeyBuilder builder(table);
  PackedLines keys;
  for (std::int16_t index = 1; index <= table.count(); ++index) keys.Add(builder.KeyOf(index));
  PackedLines sorted;
  sorted.Reserve(keys.size(), keys.text_length());
  for (const std::string_view key : InByteOrder(keys)) sorted.Add(key);
  return sorted;
}

RouteKeySort WriteRouteKeysAndStartSort(Platform& platform, OutputFile& tree_file,
                                        const NodeTable& table) {
  platform.console.EndLine();
  tree_file.EndLine(Site::kWriteTreeGap);
  OutputFile key_file = platform.files.CreateFresh(kRouteKeyFile, Site::kCreateRouteKeys);
  RouteKeyBuilder builder(table);
  PackedLines keys;
  keys.Reserve(static_cast<std::size_t>(table.count()), KeyTextLength(table));
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    keys.Add(builder.KeyOf(index));
    key_file.WriteLine(keys[keys.size() - 1], Site::kWriteRouteKey);
  }
  key_file.Close(Site::kCloseRouteKeys);
  // The shell's redirection then opens the program's own empty file, whatever had its name.
  platform.files.CreateFresh(kSortedRouteFile, Site::kCreateSortedRoutes)
      .Close(Site::kCreateSortedRoutes);
  std::unique_ptr<RunningCommand> command = platform.commands.Start(kSortCommand, Site::kRunSort);
  return RouteKeySort(std::move(command), std::move(keys));
}

void RouteKeySort::Finish(Files& files) {
  const std::string said = command_->Wait();
  command_.reset();
  // One byte more than a correct result takes tells a longer one, however long it is.
  const std::size_t expected_size = keys_.text_length() + kLineEnd.size() * keys_.size();
  const std::string result = files.ReadAtMost(kSortedRouteFile, expected_size + 1,
                                              Site::kOpenSortResult, Site::kReadSortResult);
  if (!HoldsExactly(result, InByteOrder(keys_))) {
    throw Failure(
        ErrorNumber::kCommandFailed, Site::kSortResultOrder,
        CommandFailureReason(kSortCommand, "its output is not its input in byte order", said));
  }
  files.Delete(kRouteKeyFile, Site::kDeleteRouteKeys);
}

}  // namespace net_tree
