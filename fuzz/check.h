// Checks of the fuzz target: a failed check names what broke and aborts, so that libFuzzer keeps
// the input as a crash.
#pragma once

#include <string_view>

namespace net_tree {

/// Prints "net_tree_fuzzer: check failed: <what>" and `detail` to standard error, then aborts.
[[noreturn]] void FailCheck(std::string_view what, std::string_view detail = {});

inline void Require(bool holds, std::string_view what, std::string_view detail = {}) {
  if (!holds) FailCheck(what, detail);
}

}  // namespace net_tree
