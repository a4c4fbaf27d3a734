#include "routes/route_keys.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

// The node number in the last field of a key, as AppendNodeNumber writes it: blanks, then the
// digits with any "-" right before them. None for a line without such a field.
std::optional<std::int16_t> LastFieldNumber(std::string_view line) {
  if (line.size() < kCellWidth) return std::nullopt;
  std::string_view field = line.substr(line.size() - kCellWidth);
  field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
  const bool negative = field.starts_with('-');
  if (negative) field.remove_prefix(1);
  if (field.empty()) return std::nullopt;
  int magnitude = 0;
  for (const char c : field) {
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
  }
  return static_cast<std::int16_t>(negative ? -magnitude : magnitude);
}

// Room for the keys of all entries: five characters for each level of each route, and the room
// AppendNodeNumber takes while it writes the last field, so that the text never moves.
std::size_t KeyTextRoom(const NodeTable& table) {
  std::size_t length = NumberFieldRoom(kNodeNumberWidth);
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
    text_.reserve(KeyTextRoom(table));
    for (std::int16_t index = 1; index <= table.count(); ++index) {
      if (table.at(index).level < 1) ++unrouted_count_;
    }
  }

  /// Whether `output` holds the keys of entries 1 to the count, all built, each ended by CR LF,
  /// in the order of the sort command under LC_ALL=C, and nothing else. That order is by
  /// unsigned bytes, on lines split at LF only, so each with the CR of its CR LF; as keys hold
  /// no byte below a CR, it is the keys' own byte order, a key before the longer keys it
  /// begins. The empty keys of the entries without a route come first; every other key is
  /// told by its last field, its own node, so output lines that rise strictly, each the key of
  /// an entry, and as many as the entries, are all the keys once. The lines go to `lines`.
  bool HoldsKeysInByteOrder(std::string_view output, std::vector<std::string_view>& lines) const {
    CrLfLineSplitter split(output);
    std::string_view previous;  // no key with a route is this low
    for (std::size_t line_number = 0; line_number < KeyCount(); ++line_number) {
      const std::optional<std::string_view> line = split.Next();
      if (!line) return false;
      const bool is_next_key =
          line_number < unrouted_count_ ? line->empty() : previous < *line && IsRoutedKey(*line);
      if (!is_next_key) return false;
      lines.push_back(*line);
      previous = *line;
    }
    return split.AtEnd();
  }

  /// The keys of entries 1 to the count, all built, in plain byte order: views that hold while
  /// this lives. A key is its server's key and one field more, all fields as wide, so in byte
  /// order a key comes just before the keys it begins, and keys that part at a field go by
  /// that field: a walk down the tree that takes each entry before the entries below it, and
  /// the entries below one server in the byte order of their own fields. The empty keys of the
  /// entries without a route come first.
  std::vector<std::string_view> InSortOrder() const {
    std::vector<std::string_view> keys(unrouted_count_);
    keys.reserve(KeyCount());
    const std::vector<std::uint64_t> below = ByServerAndField();
    // Where the entries below each server begin in `below`; those at level 1 are below 0.
    std::vector<std::size_t> first(KeyCount() + 2, below.size());
    for (std::size_t at = below.size(); at-- > 0;) first[ServerOf(below[at])] = at;
    for (std::size_t server = first.size() - 1; server-- > 0;) {
      first[server] = std::min(first[server], first[server + 1]);
    }
    // The entries still to take below each entry on the way down, the deepest last.
    std::vector<std::pair<std::size_t, std::size_t>> to_take = {{first[0], first[1]}};
    while (!to_take.empty()) {
      auto& [next, end] = to_take.back();
      if (next == end) {
        to_take.pop_back();
        continue;
      }
      const std::size_t index = EntryIndexOf(below[next++]);
      keys.push_back(BuiltKey(static_cast<std::int16_t>(index)));
      to_take.emplace_back(first[index], first[index + 1]);
    }
    return keys;
  }

  std::size_t KeyCount() const { return static_cast<std::size_t>(table_.count()); }

  // The size of the route key file once every key is built: each key with its CR LF.
  std::uint64_t KeyFileSize() const {
    return text_.size() + OutputFile::kLineEnd.size() * KeyCount();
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
    return BuiltKey(index);
  }

 private:
  struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool built = false;
  };

  static std::size_t Place(std::int16_t index) { return static_cast<std::size_t>(index); }

  // Each entry with a route as one number that orders it by its server (0 at level 1), then by
  // its own field, the last of its key; the entry's index in the low bits.
  static constexpr int kIndexBits = 14;
  static constexpr int kFieldBits = 32;
  static_assert(kMaxNodeCapacity < (1 << kIndexBits));
  static std::size_t ServerOf(std::uint64_t entry) {
    return static_cast<std::size_t>(entry >> (kFieldBits + kIndexBits));
  }
  static std::size_t EntryIndexOf(std::uint64_t entry) {
    return static_cast<std::size_t>(entry & ((std::uint64_t{1} << kIndexBits) - 1));
  }
  std::vector<std::uint64_t> ByServerAndField() const {
    std::vector<std::uint64_t> entries;
    entries.reserve(KeyCount() - unrouted_count_);
    for (std::int16_t index = 1; index <= table_.count(); ++index) {
      const Entry& entry = table_.at(index);
      if (entry.level < 1) continue;
      const std::uint64_t server = entry.level == 1 ? 0 : Place(ServerIndex(index));
      entries.push_back(server << (kFieldBits + kIndexBits) |
                        std::uint64_t{LastFieldBytes(BuiltKey(index))} << kIndexBits |
                        Place(index));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  }
  // The last four bytes of a key, whose order as a number is their byte order.
  static std::uint32_t LastFieldBytes(std::string_view key) {
    std::uint32_t bytes = 0;
    for (const char c : key.substr(key.size() - kNodeNumberWidth)) {
      bytes = bytes << 8 | static_cast<unsigned char>(c);
    }
    return bytes;
  }

  std::string_view BuiltKey(std::int16_t index) const {
    const Span& span = spans_[Place(index)];
    return std::string_view(text_).substr(span.offset, span.length);
  }

  // Whether `line` is the key of an entry with a route.
  bool IsRoutedKey(std::string_view line) const {
    const std::optional<std::int16_t> node = LastFieldNumber(line);
    if (!node) return false;
    const std::int16_t index = table_.IndexOf(*node);
    return index != 0 && table_.at(index).level >= 1 && BuiltKey(index) == line;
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
  std::string text_;                // every key built so far
  std::vector<Span> spans_;         // by table index, where each key stands in text_
  std::size_t unrouted_count_ = 0;  // entries without a route, whose keys are empty
};

std::uint64_t SortFileSizeLimit(std::uint64_t key_file_size) {
  return key_file_size + std::max(kSortFileSizeMargin, key_file_size / 8);
}

std::string RouteKey(const NodeTable& table, std::int16_t index) {
  return std::string(RouteKeyBuilder(table).KeyOf(index));
}

std::vector<std::string> SortedRouteKeys(const NodeTable& table) {
  RouteKeyBuilder builder(table);
  for (std::int16_t index = 1; index <= table.count(); ++index) builder.KeyOf(index);
  const std::vector<std::string_view> keys = builder.InSortOrder();
  return {keys.begin(), keys.end()};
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

std::span<const std::string_view> RouteKeySort::ExpectedKeys() {
  if (!expected_) expected_ = keys_->InSortOrder();
  return *expected_;
}

SortedRouteFile RouteKeySort::Finish(Files& files) {
  const std::string said = command_->Wait();
  command_.reset();
  // One byte more than a correct result takes tells a longer one, however long it is.
  const std::size_t limit = static_cast<std::size_t>(keys_->KeyFileSize()) + 1;
  if (expected_ && HoldsExpectedKeys(files, limit)) {
    files.Delete(kRouteKeyFile, Site::kDeleteRouteKeys);
    return {FileBytes(nullptr, 0), std::move(*expected_), true};
  }
  // Anything else is checked as it stands, and fails unless it is the keys in their order.
  SortedRouteFile result{
      files.ReadOwnAtMost(kSortedRouteFile, limit, Site::kOpenSortResult, Site::kReadSortResult),
      {},
      false};
  result.keys.reserve(keys_->KeyCount());
  if (!keys_->HoldsKeysInByteOrder(result.bytes.text(), result.keys)) {
    throw Failure(
        ErrorNumber::kCommandFailed, Site::kSortResultOrder,
        CommandFailureReason(kSortCommand, "its output is not its input in byte order", said));
  }
  files.Delete(kRouteKeyFile, Site::kDeleteRouteKeys);
  // The keys are checked: their text is let go before the tree is built, which takes its pages.
  keys_.reset();
  return result;
}

bool RouteKeySort::HoldsExpectedKeys(Files& files, std::size_t limit) const {
  CrLfLinesMatcher<std::vector<std::string_view>> matcher(*expected_);
  files.ReadOwnInBlocks(
      kSortedRouteFile, limit, [&](std::string_view block) { matcher.Take(block); },
      Site::kOpenSortResult, Site::kReadSortResult);
  return matcher.Matched();
}

}  // namespace net_tree
