// The date a page gives its list: when the list was last modified, to the minute, in UTC.
#pragma once

#include <cstdint>
#include <string>

namespace net_tree {

/// "2027-01-03 11:42 UTC" for `seconds` since 1970-01-01 00:00 UTC; the seconds are cut, not
/// rounded, and a time before 1970 counts back from it.
std::string ListDate(std::int64_t seconds);

}  // namespace net_tree
