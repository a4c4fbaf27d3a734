/*
 * Moves gathered text to a larger block, at least doubled so that repeated growth stays cheap.
 */
#include "platform/write_batch.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace net_tree {

void WriteBatch::Grow(std::size_t needed) {
  const std::size_t capacity = std::max(needed, 2 * capacity_);
  auto block = std::make_unique_for_overwrite<char[]>(capacity);
  // Before Allocate the block is null, which memcpy must not be given even for zero bytes.
  if (size_ != 0) std::memcpy(block.get(), block_.get(), size_);
  block_ = std::move(block);
  capacity_ = capacity;
}

}  // namespace net_tree
