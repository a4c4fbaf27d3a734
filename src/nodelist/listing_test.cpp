#include "nodelist/listing.h"

#include <gtest/gtest.h>

#include <string>

namespace net_tree {
namespace {

TEST(ListingTest, ColumnsSixToFiftyNineAsAReaderSeesThem) {
  struct Case {
    std::string line;
    std::string listing;
  };
  const Case cases[] = {
      // The sample's kind of line: name and town, inner blanks kept, trailing ones cut.
      {" 5211 Lantern Hall BBS        Ashcombe        05299 499309 1200       5210",
       "Lantern Hall BBS        Ashcombe        05299 499309"},
      {"    1", ""},
      {"    1 ", ""},
      {"   22 Caf\x82 Z\x81rich", "Caf\u00e9 Z\u00fcrich"},
      {"   22 \x1B[2J\tTab\x7F   ", "\u241B[2J\u2409Tab\u2421"},
      // Column 60 on belongs to the modem type.
      {"   30 " + std::string(53, 'x') + "HST", std::string(53, 'x')},
      {"   31" + std::string(55, 'y'), std::string(54, 'y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ListingOf(c.line), c.listing);
  }
}

}  // namespace
}  // namespace net_tree
