/*
 * Combines two independent sources, the kernel's window size for the descriptor and the TERM
 * string passed in; a descriptor that is no terminal ends the query before either is consulted.
 */
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <string_view>

namespace net_tree {

namespace {

constexpr std::string_view kDumbTerminalType = "dumb";

std::optional<int> ReportedColumns(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return std::nullopt;
  // A terminal whose size was never set can report 0, which is passed on as a value, not as
  // nullopt.
  return static_cast<int>(size.ws_col);
}

}  // namespace

bool TerminalTypeCanClear(const char* term_variable) {
  if (term_variable == nullptr) return false;
  const std::string_view type(term_variable);
  return !type.empty() && type != kDumbTerminalType;
}

TerminalTraits QueryTerminal(int fd, const char* term_variable) {
  if (isatty(fd) == 0) return {};
  return {ReportedColumns(fd), TerminalTypeCanClear(term_variable)};
}

}  // namespace net_tree
