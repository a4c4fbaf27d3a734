// The temporary files of the route phase hold lines ended by CR LF, which are checked against
// the lines they must hold.
#pragma once

#include <cstddef>
#include <string_view>

namespace net_tree {

inline constexpr std::string_view kCrLf = "\r\n";

/// Takes lines one by one, each ended by CR LF, off the start of a text: tells whether the text
/// is those lines in turn and nothing more.
class CrLfLineMatcher {
 public:
  explicit CrLfLineMatcher(std::string_view text) : rest_(text) {}

  /// False once a line has not matched, and for every line after it.
  bool Match(std::string_view line) {
    matches_ = matches_ && rest_.starts_with(line) && rest_.substr(line.size()).starts_with(kCrLf);
    if (matches_) rest_.remove_prefix(line.size() + kCrLf.size());
    return matches_;
  }
  bool MatchedAll() const { return matches_ && rest_.empty(); }

 private:
  std::string_view rest_;
  bool matches_ = true;
};

}  // namespace net_tree
