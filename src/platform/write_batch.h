// The text gathered for a file being written, until enough has gathered to hand it on.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace net_tree {

/// Text gathered for a writer, in one block that is allocated when the file is opened and grows
/// only for a piece longer than the slack.
class WriteBatch {
 public:
  /// Gathered text is handed on once it reaches this size.
  static constexpr std::size_t kFlushThreshold = std::size_t{64} * 1024;
  /// Room beyond the threshold, so that the line that completes a batch is gathered without
  /// growing it.
  static constexpr std::size_t kSlack = 512;

  void Allocate() {
    block_ = std::make_unique_for_overwrite<char[]>(kFlushThreshold + kSlack);
    capacity_ = kFlushThreshold + kSlack;
  }
  void Release() {
    block_.reset();
    size_ = capacity_ = 0;
  }

  /// Adds `text`; true when the batch is then full enough to hand on.
  bool Gather(std::string_view text) {
    if (text.size() > capacity_ - size_) Grow(size_ + text.size());
    std::memcpy(block_.get() + size_, text.data(), text.size());
    size_ += text.size();
    return size_ >= kFlushThreshold;
  }
  void Clear() { size_ = 0; }

  const char* data() const { return block_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  void Grow(std::size_t needed);

  std::unique_ptr<char[]> block_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace net_tree
