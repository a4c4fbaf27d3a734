#include "nodelist/node_table.h"

#include <cassert>
#include <cstddef>
#include <limits>

namespace net_tree {

namespace {

constexpr std::size_t kNodeNumberSlots = std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1;

// Every 16-bit node number, negative ones included, has its own slot.
std::size_t SlotOf(std::int16_t node_number) { return static_cast<std::uint16_t>(node_number); }

}  // namespace

NodeTable::NodeTable() : index_by_number_(kNodeNumberSlots, 0) {
  entries_.reserve(static_cast<std::size_t>(kNodeCapacity));
}

Entry& NodeTable::at(std::int16_t index) {
  assert(index >= 1 && index <= count());
  return entries_[static_cast<std::size_t>(index - 1)];
}

const Entry& NodeTable::at(std::int16_t index) const {
  assert(index >= 1 && index <= count());
  return entries_[static_cast<std::size_t>(index - 1)];
}

void NodeTable::CheckRoom(Site site) const {
  if (count() < kNodeCapacity) return;
  throw Failure(ErrorNumber::kIndexOutOfRange, site, "bbslist.net: more than 1000 node entries");
}

void NodeTable::Append(const Entry& entry) {
  assert(count() < kNodeCapacity);
  assert(IndexOf(entry.node_number) == 0);
  entries_.push_back(entry);
  index_by_number_[SlotOf(entry.node_number)] = count();
}

std::int16_t NodeTable::IndexOf(std::int16_t node_number) const {
  return index_by_number_[SlotOf(node_number)];
}

void NodeTable::RemoveBrokenEntries() {
  std::size_t kept = 0;
  for (const Entry& entry : entries_) {
    if (entry.broken_route) {
      index_by_number_[SlotOf(entry.node_number)] = 0;
      continue;
    }
    entries_[kept] = entry;
    ++kept;
    index_by_number_[SlotOf(entry.node_number)] = static_cast<std::int16_t>(kept);
  }
  entries_.resize(kept);
}

}  // namespace net_tree
