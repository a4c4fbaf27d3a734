// The temporary files of the route phase hold lines ended by CR LF, which are checked against
// the lines they must hold.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace net_tree {

inline constexpr std::string_view kCrLf = "\r\n";

/// The lines of a text, each ended by CR LF, one after the other.
class CrLfLineSplitter {
 public:
  explicit CrLfLineSplitter(std::string_view text) : rest_(text) {}

  /// The next line, none when what is left holds no CR LF.
  std::optional<std::string_view> Next() {
    const std::size_t end = rest_.find(kCrLf);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + kCrLf.size());
    return line;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace net_tree
