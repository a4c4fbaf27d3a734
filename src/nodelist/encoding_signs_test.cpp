#include "nodelist/encoding_signs.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace net_tree {
namespace {

struct SignCase {
  std::string_view name;
  std::string_view line;
  bool utf8;
};

// Whole sequences of two, three and four bytes anywhere in a line are UTF-8; CP437 letters
// with accents, a lead byte cut off by the line's end, a lead byte followed by too few
// continuation bytes and the bytes that never lead a sequence are not.
class HoldsUtf8SequenceTest : public testing::TestWithParam<SignCase> {};

TEST_P(HoldsUtf8SequenceTest, TellsUtf8FromCp437) {
  EXPECT_EQ(HoldsUtf8Sequence(GetParam().line), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(, HoldsUtf8SequenceTest,
                         testing::Values(SignCase{"Ascii", "  12 Harbour Lights BBS", false},
                                         SignCase{"Cp437Accents", " 7 Caf\x82 Z\x81rich", false},
                                         SignCase{"TwoBytes", " 7 Caf\xC3\xA9 Z\xC3\xBCrich", true},
                                         SignCase{"ThreeBytes", "\xE2\x94\x80", true},
                                         SignCase{"FourBytes", "x\xF0\x9F\x93\xA1", true},
                                         SignCase{"LeadAtEnd", "Caf\xC3", false},
                                         SignCase{"ShortSequence", "\xE2\x94 ", false},
                                         SignCase{"OverlongLead", "\xC0\x80\xC1\xBF", false},
                                         SignCase{"PastLastLead", "\xF5\x80\x80\x80", false}),
                         [](const testing::TestParamInfo<SignCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// Wherever it stands in a line of any length, a sequence is found, and a CP437 accent is not
// taken for one: the line is passed over many bytes at a time.
TEST(EncodingSignsTest, SequenceFoundAtEveryPlaceOfALongLine) {
  for (std::size_t length = 1; length <= 80; ++length) {
    for (std::size_t at = 0; at + 2 <= length; ++at) {
      std::string line(length, 'a');
      line[at] = '\x82';  // CP437 e acute
      EXPECT_FALSE(HoldsUtf8Sequence(line)) << length << " " << at;
      line[at] = '\xC3';
      line[at + 1] = '\xA9';
      EXPECT_TRUE(HoldsUtf8Sequence(line)) << length << " " << at;
    }
  }
}

TEST(EncodingSignsTest, ByteOrderMarkOnlyAtTheStart) {
  EXPECT_TRUE(StartsWithByteOrderMark("\xEF\xBB\xBF   1 Root"));
  EXPECT_FALSE(StartsWithByteOrderMark("   1 Root\xEF\xBB\xBF"));
  EXPECT_FALSE(StartsWithByteOrderMark("\xEF\xBB"));
}

TEST(EncodingSignsTest, HoldsUtf8LooksUpTheNotedLines) {
  const EncodingSigns signs{false, {2, 5, 9}};
  EXPECT_TRUE(signs.HoldsUtf8(5));
  EXPECT_FALSE(signs.HoldsUtf8(4));
  EXPECT_FALSE(signs.HoldsUtf8(10));
}

}  // namespace
}  // namespace net_tree
