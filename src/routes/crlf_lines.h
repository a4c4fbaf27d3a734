// The temporary files of the route phase, read back whole, hold lines ended as the program's
// output files end them, with CR LF.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/files.h"

namespace net_tree {

/// The lines of a text, each ended by CR LF, one after the other.
class CrLfLineSplitter {
 public:
  explicit CrLfLineSplitter(std::string_view text) : rest_(text) {}

  /// The next line, none when what is left holds no CR LF.
  std::optional<std::string_view> Next() {
    const std::size_t end = rest_.find(OutputFile::kLineEnd);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + OutputFile::kLineEnd.size());
    return line;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace net_tree
