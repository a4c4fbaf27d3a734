#include "nodelist/modem.h"

#include <gtest/gtest.h>

#include <string_view>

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

}  // namespace
}  // namespace net_tree
