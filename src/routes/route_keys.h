// Route keys and the external sort: one key line per entry into "net_tree.tm1", sorted by the
// platform's sort command into "net_tree.tm2", whose result is checked against the order the
// keys must come in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nodelist/node_table.h"
#include "platform/command_runner.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace net_tree {

/// The key of entry `index`: the route from the root down to it, one " ####" field per level.
/// The route is followed through the servers of a pruned table, so every server is in it.
/// Throws Failure kIndexOutOfRange when the entry's level is above kMaxLevel.
std::string RouteKey(const NodeTable& table, std::int16_t index);

/// The keys of all entries of a pruned table in the order of a correct sort, plain byte order;
/// fails as RouteKey does.
std::vector<std::string> SortedRouteKeys(const NodeTable& table);

/// The route keys of a pruned table, each built once from its server's key.
class RouteKeyBuilder;

/// The sort's result once checked: the bytes of "net_tree.tm2", and its lines, the route keys in
/// sort order, as views into them; or, when they are the keys RouteKeySort::ExpectedKeys gave,
/// those keys, the bytes left empty.
struct SortedRouteFile {
  FileBytes bytes;
  std::vector<std::string_view> keys;
  /// True for the keys of ExpectedKeys.
  bool expected = false;
};

/// The sort command at work on the route keys, and the keys it was given.
class RouteKeySort {
 public:
  /// `keys` holds the keys of the route key file, every one built.
  RouteKeySort(std::unique_ptr<RunningCommand> command, std::unique_ptr<RouteKeyBuilder> keys);
  RouteKeySort(RouteKeySort&&) noexcept;
  RouteKeySort& operator=(RouteKeySort&&) = delete;
  RouteKeySort(const RouteKeySort&) = delete;
  RouteKeySort& operator=(const RouteKeySort&) = delete;
  ~RouteKeySort();

  /// The route keys in plain byte order, what a correct sort makes of them, made at the first
  /// call; views that hold while this lives. Asked for while the sort runs, they let Finish
  /// compare its result with them as it reads it, in blocks.
  std::span<const std::string_view> ExpectedKeys();

  /// Waits for the sort command, checks that "net_tree.tm2" holds the route keys in plain byte
  /// order (unsigned, a line before the longer lines it begins), each ended by CR LF, and
  /// nothing else (reading at most one byte more than they take), deletes "net_tree.tm1" and
  /// gives "net_tree.tm2" so checked. A failed command, and a result that differs, are Failure
  /// kCommandFailed, whose reason ends with the first line the command wrote to its standard
  /// error; both files then stay.
  SortedRouteFile Finish(Files& files);

 private:
  // Whether "net_tree.tm2", read up to `limit` bytes, is the expected keys, each with its CR LF.
  bool HoldsExpectedKeys(Files& files, std::size_t limit) const;

  std::unique_ptr<RunningCommand> command_;
  std::unique_ptr<RouteKeyBuilder> keys_;
  std::optional<std::vector<std::string_view>> expected_;
};

/// The sort may write this many bytes more than the route key file holds, its output being the
/// same lines.
inline constexpr std::uint64_t kSortFileSizeMargin = 4096;

/// The file size limit of the sort command for a route key file of `key_file_size` bytes: its
/// size and a margin of kSortFileSizeMargin or an eighth, whichever is larger, so that a sort
/// that writes without end is stopped within moments.
std::uint64_t SortFileSizeLimit(std::uint64_t key_file_size);

/// Writes an empty line to the console and `tree_file`, the keys of all entries into
/// "net_tree.tm1", removes what has the name "net_tree.tm2" in the run directory, writes out
/// what `tree_file` has gathered, and starts the sort command with the file size limit above;
/// its shell makes "net_tree.tm2" in the run's own directory.
RouteKeySort WriteRouteKeysAndStartSort(Platform& platform, OutputFile& tree_file,
                                        const NodeTable& table);

}  // namespace net_tree
