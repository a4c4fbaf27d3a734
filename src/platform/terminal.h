// What the program asks of the terminal behind a descriptor: its width and whether it takes
// the clear-screen sequence.
#pragma once

#include <optional>

namespace net_tree {

/// True when a terminal of this TERM type takes the clear-screen sequence: not when TERM is
/// unset, empty or "dumb", which a terminal without cursor control is called.
bool TerminalTypeCanClear(const char* term_variable);

struct TerminalTraits {
  /// The terminal's column count, when `fd` is a terminal that reports one.
  std::optional<int> columns;
  /// `fd` is a terminal and its TERM type takes the clear-screen sequence.
  bool can_clear = false;
};

/// Asks the terminal behind `fd`, if there is one; `term_variable` is the value of TERM.
TerminalTraits QueryTerminal(int fd, const char* term_variable);

}  // namespace net_tree
