/*
 * Turns a count of seconds into the UTC date and minute that a page shows.
 */
#include "render/page_date.h"

#include <chrono>

namespace net_tree {

namespace {

// `value` in at least `width` digits, zeros in front.
std::string Digits(long value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

}  // namespace

std::string ListDate(std::int64_t seconds) {
  using std::chrono::floor;
  const std::chrono::sys_seconds time{std::chrono::seconds(seconds)};
  // Floor rounds towards the past, where a cast would round towards zero. For -1 the day is -1,
  // 1969-12-31, and the 86399 seconds left in it give 23:59, so the clock never sees a negative
  // time.
  const std::chrono::sys_days day = floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss clock(floor<std::chrono::minutes>(time - day));
  return Digits(static_cast<int>(date.year()), 4) + "-" +
         Digits(static_cast<unsigned>(date.month()), 2) + "-" +
         Digits(static_cast<unsigned>(date.day()), 2) + " " + Digits(clock.hours().count(), 2) +
         ":" + Digits(clock.minutes().count(), 2) + " UTC";
}

}  // namespace net_tree
