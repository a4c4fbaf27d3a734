#include "nodelist/modem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace net_tree {
namespace {

struct ModemCase {
  std::string_view column;
  std::string_view code;
};

TEST(ModemTest, ClassifiesEveryKeywordAndItsEdges) {
  const ModemCase cases[] = {
      // Every keyword, filling the column with trailing blanks where shorter.
      {"HST/DS", "{D}"},
      {"USR/DS", "{D}"},
      {"HST   ", "{H}"},
      {"V32   ", "{V}"},
      {"CmpCom", "{C}"},
      {"2400  ", "{2}"},
      {"1200  ", "{1}"},
      // A keyword at the end of a short line.
      {"HST", "{H}"},
      {"V32 ", "{V}"},
      // Nothing, or only blanks.
      {"", "{?}"},
      {"      ", "{?}"},
      // Anything but trailing blanks breaks the match.
      {"HST  x", "{?}"},
      {"HSTx", "{?}"},
      {"hst   ", "{?}"},
      {" HST  ", "{?}"},
      {"HST\t  ", "{?}"},
      {"HST\t", "{?}"},
      {"CompuC", "{?}"},
      {"HST/D", "{?}"},
      {"v32   ", "{?}"},
      {"9600  ", "{?}"},
      {"2400 1", "{?}"},
  };
  for (const ModemCase& modem : cases) {
    EXPECT_EQ(ClassifyModem(modem.column), modem.code) << "column |" << modem.column << "|";
  }
}

// The legend names every code the classification gives, each once.
TEST(ModemTest, TheLegendNamesEveryCodeOnce) {
  std::vector<std::string_view> named;
  for (const ModemCodeMeaning& code : ModemCodes()) named.push_back(code.code);
  std::vector<std::string_view> given;
  for (const std::string_view column :
       {"HST/DS", "USR/DS", "HST", "V32", "CmpCom", "2400", "1200", "9600"}) {
    given.push_back(ClassifyModem(column));
  }
  std::sort(named.begin(), named.end());
  std::sort(given.begin(), given.end());
  given.erase(std::unique(given.begin(), given.end()), given.end());
  EXPECT_EQ(named, given);
}

}  // namespace
}  // namespace net_tree
