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

#include "routes/crlf_lines.h"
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

// The keys, in the order the sort must give them, matched against its output; those matched
// are kept.
class KeyMatcher {
 public:
  KeyMatcher(std::string_view output, std::size_t key_count) : lines_(output) {
    matched_.Reserve(key_count, output.size());
  }

  void operator()(std::string_view key) {
    if (lines_.Match(key)) matched_.Add(key);
  }
  bool MatchedAll() const { return lines_.MatchedAll(); }
  PackedLines TakeMatched() && { return std::move(matched_); }

 private:
  CrLfLineMatcher lines_;
  PackedLines matched_;
};

// Room for the keys of all entries: five characters for each level of each route.
std::size_t KeyTextLength(const NodeTable& table) {
  std::size_t length = 0;
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    length += kCellWidth * static_cast<std::size_t>(
                               std::clamp<std::int16_t>(table.at(index).level, 0, kMaxLevel));
  }
  return length;
}

}  // namespace

// The keys of a pruned table's entries. Each key is its server's key and one field more, so
// every key is built once, from the key above it. The keys stand end to end in one text.
class RouteKeyBuilder {
 public:
  explicit RouteKeyBuilder(const NodeTable& table)
      : table_(table), spans_(static_cast<std::size_t>(table.count()) + 1) {
    text_.reserve(KeyTextLength(table));
  }

  /// The keys of entries 1 to the count, all built, in the order of the sort command under
  // LC_ALL=C: by unsigned bytes, on lines split at LF only, so each with the CR of its CR LF; as
  // keys hold no byte below a CR, that is the keys' own byte order, a key before the longer keys
  // it begins. It is found without comparing keys: a key is its server's key and one more field
  // of the same width, so the keys without a route come first, and then each key is followed by
  // the keys below it, which are taken in the byte order of their last field.
  /// Each key in that order to `take`, a function of the key's text, which stands in the
  /// builder's own text.
  template <typename TakeKey>
  void EachInSortOrder(TakeKey& take) const {
    const RoutesBelow below = GroupByServer();
    for (std::int16_t index = 1; index <= table_.count(); ++index) {
      if (table_.at(index).level < 1) take(std::string_view());
    }
    TakeKeysBelow(below, 0, take);
  }

  PackedLines InSortOrder() const {
    PackedLines sorted;
    sorted.Reserve(static_cast<std::size_t>(table_.count()), text_.size());
    auto add = [&sorted](std::string_view key) { sorted.Add(key); };
    EachInSortOrder(add);
    return sorted;
  }

  std::size_t KeyCount() const { return static_cast<std::size_t>(table_.count()); }

  // The size of the route key file once every key is built: each key with its CR LF.
  std::uint64_t KeyFileSize() const { return text_.size() + kCrLf.size() * KeyCount(); }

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

  // The entries with a route grouped by the place of their server (0 for those at level 1),
  // each group in the byte order of the entries' own fields.
  struct RoutesBelow {
    std::vector<std::size_t> group_begin;  // by server place; one more for the end
    std::vector<std::int16_t> indexes;
  };

  // The last field of a built key as a number that orders as its bytes do.
  std::uint64_t LastFieldOrder(std::int16_t index) const {
    const Span& span = spans_[Place(index)];
    std::uint64_t order = 0;
    for (std::size_t at = span.offset + span.length - kCellWidth; at < span.offset + span.length;
         ++at) {
      order = order << 8 | static_cast<unsigned char>(text_[at]);
    }
    return order;
  }

  std::size_t ServerPlace(std::int16_t index) const {
    return table_.at(index).level == 1 ? 0 : Place(ServerIndex(index));
  }

  RoutesBelow GroupByServer() const {
    const std::size_t places = Place(table_.count()) + 1;
    RoutesBelow below{std::vector<std::size_t>(places + 1, 0), {}};
    for (std::int16_t index = 1; index <= table_.count(); ++index) {
      if (table_.at(index).level >= 1) ++below.group_begin[ServerPlace(index) + 1];
    }
    for (std::size_t place = 1; place <= places; ++place) {
      below.group_begin[place] += below.group_begin[place - 1];
    }
    // Each entry as its field's order above its index, so that a group sorts as plain numbers.
    std::vector<std::uint64_t> ordered(below.group_begin[places]);
    std::vector<std::size_t> filled(below.group_begin.begin(), below.group_begin.end() - 1);
    for (std::int16_t index = 1; index <= table_.count(); ++index) {
      if (table_.at(index).level < 1) continue;
      ordered[filled[ServerPlace(index)]++] =
          LastFieldOrder(index) << 16 | static_cast<std::uint16_t>(index);
    }
    for (std::size_t place = 0; place < places; ++place) {
      std::sort(ordered.begin() + static_cast<std::ptrdiff_t>(below.group_begin[place]),
                ordered.begin() + static_cast<std::ptrdiff_t>(below.group_begin[place + 1]));
    }
    below.indexes.reserve(ordered.size());
    for (const std::uint64_t entry : ordered) {
      below.indexes.push_back(static_cast<std::int16_t>(entry & 0xFFFF));
    }
    return below;
  }

  // Each key of the group of `server_place`, each followed by the keys below it; no deeper
  // than the deepest route.
  template <typename TakeKey>
  void TakeKeysBelow(const RoutesBelow& below, std::size_t server_place, TakeKey& take) const {
    for (std::size_t at = below.group_begin[server_place]; at < below.group_begin[server_place + 1];
         ++at) {
      const std::int16_t index = below.indexes[at];
      const Span& span = spans_[Place(index)];
      assert(span.built &&
             span.length == kCellWidth * static_cast<std::size_t>(table_.at(index).level) &&
             "every key is built, of one field per level");
      take(std::string_view(text_).substr(span.offset, span.length));
      TakeKeysBelow(below, Place(index), take);
    }
  }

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

std::uint64_t SortFileSizeLimit(std::uint64_t key_file_size) {
  return key_file_size + std::max(kSortFileSizeMargin, key_file_size / 8);
}

std::string RouteKey(const NodeTable& table, std::int16_t index) {
  return std::string(RouteKeyBuilder(table).KeyOf(index));
}

PackedLines SortedRouteKeys(const NodeTable& table) {
  RouteKeyBuilder builder(table);
  for (std::int16_t index = 1; index <= table.count(); ++index) builder.KeyOf(index);
  return builder.InSortOrder();
}

RouteKeySort WriteRouteKeysAndStartSort(Platform& platform, OutputFile& tree_file,
                                        const NodeTable& table) {
  platform.console.EndLine();
  tree_file.EndLine(Site::kWriteTreeGap);
  OutputFile key_file = platform.files.CreateFresh(kRouteKeyFile, Site::kCreateRouteKeys);
  auto keys = std::make_unique<RouteKeyBuilder>(table);
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    key_file.WriteLine(keys->KeyOf(index), Site::kWriteRouteKey);
  }
  key_file.Close(Site::kCloseRouteKeys);
  platform.files.ClearRunDirectoryName(kSortedRouteFile, Site::kClearSortedRoutesName);
  // A sort that fills the disk then finds the banner, the legend and the reports written.
  tree_file.Flush(Site::kFlushTreeFile);
  std::unique_ptr<RunningCommand> command =
      platform.commands.Start(kSortCommand, SortFileSizeLimit(keys->KeyFileSize()), Site::kRunSort);
  return RouteKeySort(std::move(command), std::move(keys));
}

RouteKeySort::RouteKeySort(std::unique_ptr<RunningCommand> command,
                           std::unique_ptr<RouteKeyBuilder> keys)
    : command_(std::move(command)), keys_(std::move(keys)) {}
RouteKeySort::RouteKeySort(RouteKeySort&&) noexcept = default;
RouteKeySort::~RouteKeySort() = default;

PackedLines RouteKeySort::Finish(Files& files) {
  const std::string said = command_->Wait();
  command_.reset();
  // One byte more than a correct result takes tells a longer one, however long it is.
  const FileBytes result =
      files.ReadOwnAtMost(kSortedRouteFile, static_cast<std::size_t>(keys_->KeyFileSize()) + 1,
                          Site::kOpenSortResult, Site::kReadSortResult);
  // Compared with the keys where they stand, in the order the sort must give them.
  KeyMatcher matcher(result.text(), keys_->KeyCount());
  keys_->EachInSortOrder(matcher);
  if (!matcher.MatchedAll()) {
    throw Failure(
        ErrorNumber::kCommandFailed, Site::kSortResultOrder,
        CommandFailureReason(kSortCommand, "its output is not its input in byte order", said));
  }
  files.Delete(kRouteKeyFile, Site::kDeleteRouteKeys);
  return std::move(matcher).TakeMatched();
}

}  // namespace net_tree
