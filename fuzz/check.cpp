/*
 * Prints a failed check and aborts; the views go out with an explicit length, since they need not
 * end in a zero byte.
 */
#include "check.h"

#include <cstdio>
#include <cstdlib>

namespace net_tree {

void FailCheck(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "net_tree_fuzzer: check failed: %.*s\n", static_cast<int>(what.size()),
               what.data());
  if (!detail.empty()) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  }
  std::abort();
}

}  // namespace net_tree
