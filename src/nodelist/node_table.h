// The node table: one entry per accepted node line, in the order of the lines, indexes 1 to the
// node count, with a lookup by node number.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "text/layout.h"

namespace net_tree {

// The small fields first, so that they share the first eight bytes: 40 bytes an entry.
struct Entry {
  std::int16_t node_number = 0;
  /// Number of nodes from the root down to this one; 0 until route tracing sets it.
  std::int16_t level = 0;
  /// The node this one connects through; 0 only for the root, node 1.
  std::int16_t server = 0;
  bool broken_route = false;
  /// One of "{D}", "{H}", "{V}", "{C}", "{2}", "{1}", "{?}": a view of text that outlives the
  /// table (the constant codes ClassifyModem gives), so that entries are plain values to copy.
  std::string_view modem_code;
  /// Position of the entry's node line in the node list, 1 for the first.
  std::int64_t line_number = 0;
  /// The line of the file the node line starts on, as an editor counts lines: the same as
  /// line_number until a line longer than the reader takes has been read as several.
  std::int64_t file_line = 0;
};

class NodeTable {
 public:
  /// A table for at most `capacity` entries, 1 to kMaxNodeCapacity.
  explicit NodeTable(std::int16_t capacity = kDefaultNodeCapacity);

  std::int16_t capacity() const { return capacity_; }
  std::int16_t count() const { return static_cast<std::int16_t>(entries_.size()); }
  /// Entry `index`, 1 to count().
  Entry& at(std::int16_t index) {
    assert(index >= 1 && index <= count());
    return entries_[static_cast<std::size_t>(index - 1)];
  }
  const Entry& at(std::int16_t index) const {
    assert(index >= 1 && index <= count());
    return entries_[static_cast<std::size_t>(index - 1)];
  }

  /// Entries 1 to count(), in order.
  std::span<const Entry> entries() const { return entries_; }

  /// Throws Failure kIndexOutOfRange at `site`, its reason naming the capacity, when the table
  /// already holds capacity() entries: a further node line fails even if it would be rejected.
  void CheckRoom(Site site) const {
    if (count() >= capacity_) ThrowFull(site);
  }
  /// Appends an accepted entry at index count() + 1; its node number lies in kLowestNodeNumber
  /// to kHighestNodeNumber and must not be held yet.
  void Append(const Entry& entry) {
    assert(count() < capacity_);
    assert(entry.node_number >= kLowestNodeNumber && entry.node_number <= kHighestNodeNumber);
    assert(IndexOf(entry.node_number) == 0);
    entries_.push_back(entry);
    index_by_number_[SlotOf(entry.node_number)] = count();
  }

  /// Index (1 to count()) of the entry with this node number, 0 when none has it: always 0 for
  /// a number outside the accepted range, since no entry can hold one.
  std::int16_t IndexOf(std::int16_t node_number) const {
    if (node_number < kLowestNodeNumber || node_number > kHighestNodeNumber) return 0;
    return index_by_number_[SlotOf(node_number)];
  }

  /// Removes every entry flagged broken_route; the others keep their order.
  void RemoveBrokenEntries();

 private:
  // One slot for each number an accepted entry can have, so that the index is small enough to
  // clear at every start: 11,000 slots rather than one for every 16-bit number.
  static constexpr int kNumbersInRange = kHighestNodeNumber - kLowestNodeNumber + 1;
  static constexpr auto kSlotCount = static_cast<std::size_t>(kNumbersInRange);
  // The failure of CheckRoom, which builds its reason.
  [[noreturn]] void ThrowFull(Site site) const;

  static std::size_t SlotOf(std::int16_t node_number) {
    return static_cast<std::size_t>(node_number - kLowestNodeNumber);
  }

  std::int16_t capacity_;
  std::vector<Entry> entries_;                 // entries_[i - 1] is entry i
  std::vector<std::int16_t> index_by_number_;  // kSlotCount slots, from kLowestNodeNumber up
};

}  // namespace net_tree
