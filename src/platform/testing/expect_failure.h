// Test helper: the one check that an action fails, and how.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/failure.h"

namespace net_tree {

/// Expects `action` to throw Failure with this error number, site and reason; a mismatch is
/// reported at the caller's line. (The builtins stand in for std::source_location, which clang
/// 14 with libstdc++ 12 lacks.)
template <typename Action>
void ExpectFailure(Action&& action, ErrorNumber error_number, Site site, std::string_view reason,
                   const char* caller_file = __builtin_FILE(), int caller_line = __builtin_LINE()) {
  const ::testing::ScopedTrace trace(caller_file, caller_line, "ExpectFailure");
  try {
    action();
  } catch (const Failure& failure) {
    EXPECT_EQ(static_cast<int>(failure.error_number()), static_cast<int>(error_number));
    EXPECT_EQ(static_cast<int>(failure.site()), static_cast<int>(site));
    EXPECT_EQ(failure.reason(), reason);
    return;
  }
  ADD_FAILURE() << "no Failure thrown, expected \"" << reason << "\"";
}

}  // namespace net_tree
