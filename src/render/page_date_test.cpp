#include "render/page_date.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace net_tree {
namespace {

TEST(ListDate, MinuteInUtc) {
  struct Case {
    std::int64_t seconds;
    std::string date;
  };
  const Case cases[] = {
      {0, "1970-01-01 00:00 UTC"},
      {59, "1970-01-01 00:00 UTC"},
      {60, "1970-01-01 00:01 UTC"},
      // 2027-01-03 11:42:30: 20821 days after 1970-01-01, and 42150 seconds.
      {20821LL * 86400 + 42150, "2027-01-03 11:42 UTC"},
      // The leap day of 2024, its last minute: day 19782.
      {19782LL * 86400 + 86399, "2024-02-29 23:59 UTC"},
      // A second before 1970 belongs to the last minute of 1969.
      {-1, "1969-12-31 23:59 UTC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(ListDate(c.seconds), c.date);
  }
}

}  // namespace
}  // namespace net_tree
