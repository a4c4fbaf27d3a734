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

// The legend names each code that a column can get once, the unknown one last.
TEST(ModemLegend, NamesEveryCodeOnce) {
  std::vector<std::string_view> codes;
  for (const ModemMeaning& entry : ModemLegend()) codes.push_back(entry.code);
  for (const std::string_view column :
       {"HST/DS", "USR/DS", "HST", "V32", "CmpCom", "2400", "1200", "9600", ""}) {
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ClassifyModem(column)), 1) << column;
  }
  EXPECT_EQ(codes.size(), 7u);
  EXPECT_EQ(codes.back(), "{?}");
}

}  // namespace
}  // namespace net_tree
