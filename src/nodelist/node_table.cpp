/*
 * Starts with no number held, then drops broken entries in place, keeping the number index in
 * step.
 */
#include "nodelist/node_table.h"

#include <cassert>
#include <cstddef>
#include <string>

namespace net_tree {

NodeTable::NodeTable(std::int16_t capacity) : capacity_(capacity), index_by_number_(kSlotCount, 0) {
  assert(capacity >= 1 && capacity <= kMaxNodeCapacity);
  entries_.reserve(static_cast<std::size_t>(capacity));
}

void NodeTable::ThrowFull(Site site) const {
  throw Failure(ErrorNumber::kIndexOutOfRange, site,
                "bbslist.net: more than " + std::to_string(capacity_) + " node entries");
}

void NodeTable::RemoveBrokenEntries() {
  std::size_t kept = 0;
  for (const Entry& entry : entries_) {
    if (entry.broken_route) {
      index_by_number_[SlotOf(entry.node_number)] = 0;
      continue;
    }
    // The write position never passes the read position, so no unread entry is lost.
    entries_[kept] = entry;
    ++kept;
    // Counted from 1: when 3 is dropped from 3, 4, 5, number 4 gets index 1.
    index_by_number_[SlotOf(entry.node_number)] = static_cast<std::int16_t>(kept);
  }
  entries_.resize(kept);
}

}  // namespace net_tree
