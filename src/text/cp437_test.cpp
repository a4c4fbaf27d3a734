#include "text/cp437.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace net_tree {
namespace {

struct GlyphCase {
  const char* cp437;
  const char* utf8;
};

TEST(Cp437ToUtf8, ConvertsTheHighHalfAndKeepsAscii) {
  const GlyphCase cases[] = {
      {"\xB3", "\xE2\x94\x82"},  // │ U+2502
      {"\xC0", "\xE2\x94\x94"},  // └ U+2514
      {"\xC2", "\xE2\x94\xAC"},  // ┬ U+252C
      {"\xC3", "\xE2\x94\x9C"},  // ├ U+251C
      {"\xC4", "\xE2\x94\x80"},  // ─ U+2500
      {"\x80", "\xC3\x87"},      // Ç U+00C7
      {"\x9E", "\xE2\x82\xA7"},  // ₧ U+20A7
      {"\xB0", "\xE2\x96\x91"},  // ░ U+2591
      {"\xDB", "\xE2\x96\x88"},  // █ U+2588
      {"\xE1", "\xC3\x9F"},      // ß U+00DF
      {"\xE6", "\xC2\xB5"},      // µ U+00B5
      {"\xFE", "\xE2\x96\xA0"},  // ■ U+25A0
      {"\xFF", "\xC2\xA0"},      // no-break space U+00A0
      {"Node 1 {D}~\x7F", "Node 1 {D}~\x7F"},
      {" \xC3\xC4\xC4 12", " \xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80 12"},
      {"", ""},
  };
  for (const GlyphCase& c : cases) EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8) << c.cp437;
}

TEST(Cp437ToUtf8, EveryHighByteIsADistinctWellFormedSequence) {
  std::set<std::string> seen;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    ASSERT_GE(utf8.size(), 2u) << byte;
    ASSERT_LE(utf8.size(), 3u) << byte;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    EXPECT_EQ(lead >> 5 == 0x6 ? 2u : lead >> 4 == 0xE ? 3u : 0u, utf8.size()) << byte;
    for (std::size_t i = 1; i < utf8.size(); ++i) {
      EXPECT_EQ(static_cast<unsigned char>(utf8[i]) >> 6, 0x2) << byte;
    }
    seen.insert(utf8);
  }
  EXPECT_EQ(seen.size(), 128u);
}

// Every byte comes back from its UTF-8 form, so the two mappings are each other's reverse.
TEST(Utf8ToCp437, GivesBackEveryByte) {
  std::string every_byte;
  for (int byte = 0; byte <= 0xFF; ++byte) every_byte.push_back(static_cast<char>(byte));
  const Cp437Conversion back = Utf8ToCp437(Cp437ToUtf8(every_byte));
  EXPECT_EQ(back.failed_column, 0u);
  EXPECT_EQ(back.cp437, every_byte);
}

// The column of the first character CP437 lacks, or of the first byte that is not UTF-8, is
// counted in characters; what came before it is converted.
TEST(Utf8ToCp437, StopsAtTheFirstCharacterItCannotShow) {
  struct StopCase {
    std::string_view utf8;
    std::string_view cp437;
    std::size_t column;
    bool malformed;
  };
  const StopCase cases[] = {
      {"Caf\xC3\xA9 Z\xC3\xBCrich", "Caf\x82 Z\x81rich", 0, false},
      {"\xC3\xA9\xE2\x82\xAC", "\x82", 2, false},  // € U+20AC
      {"ab\xF0\x9F\x93\xA1", "ab", 3, false},      // U+1F4E1
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "", 1, false},                         // Ł U+0141
      {"ab\xC3", "ab", 3, true},              // cut off
      {"a\xC0\x80", "a", 2, true},            // overlong
      {"a\xED\xA0\x80", "a", 2, true},        // a surrogate
      {"\xE2\x94\x80\x80", "\xC4", 2, true},  // a lone continuation byte
  };
  for (const StopCase& c : cases) {
    const Cp437Conversion conversion = Utf8ToCp437(c.utf8);
    EXPECT_EQ(conversion.cp437, c.cp437) << c.utf8;
    EXPECT_EQ(conversion.failed_column, c.column) << c.utf8;
    EXPECT_EQ(conversion.malformed, c.malformed) << c.utf8;
  }
}

// ASCII is copied four words, one word or the text's last word at a time; a high byte anywhere
// in or after such a stretch, at the ends of words and of the text above all, must come out
// exactly as it does on its own.
std::string OneByOne(const std::string& cp437) {
  std::string utf8;
  for (const char c : cp437) utf8 += Cp437ToUtf8(std::string(1, c));
  return utf8;
}

TEST(Cp437ToUtf8, AsciiRunsAroundAHighByteAtEveryPosition) {
  for (const std::size_t length : {1u,  2u,  3u,  7u,  8u,  9u,  10u, 11u, 15u, 16u, 17u,
                                   24u, 31u, 32u, 33u, 40u, 63u, 64u, 65u, 72u, 80u, 81u}) {
    std::string ascii;
    for (std::size_t i = 0; i < length; ++i) ascii.push_back(static_cast<char>('a' + i % 26));
    EXPECT_EQ(Cp437ToUtf8(ascii), ascii) << length;
    for (std::size_t position = 0; position < length; ++position) {
      for (const char high : {'\x80', '\xB3', '\xC4', '\xFF'}) {
        std::string text = ascii;
        text[position] = high;
        EXPECT_EQ(Cp437ToUtf8(text), OneByOne(text)) << length << " at " << position;
      }
    }
  }
}

TEST(Cp437ToUtf8, HighBytesSideBySideAndThroughout) {
  const std::string texts[] = {
      "1234567\xC4\xC4",        "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
      "       \xB3       \xB3", "\x7F\x80\x7F\x80\x7F\x80\x7F\x80\x7F",
      std::string(64, '\xDB'),  std::string(63, ' ') + '\xC0',
  };
  for (const std::string& text : texts) EXPECT_EQ(Cp437ToUtf8(text), OneByOne(text)) << text;
  EXPECT_EQ(Cp437ToUtf8("       \xB3 "), "       \xE2\x94\x82 ");
}

// ASCII is copied whole words at a time; the whole text must come out as its bytes do one by
// one, on random texts mostly of ASCII with high bytes here and there.
TEST(Cp437ToUtf8, WholeTextIsItsBytesConvertedOneByOne) {
  std::mt19937 random(1992);
  std::uniform_int_distribution<int> length(0, 150);
  std::uniform_int_distribution<int> ascii(0, 0x7F);
  std::uniform_int_distribution<int> high(0x80, 0xFF);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int left = length(random); left > 0; --left) {
      text.push_back(static_cast<char>(random() % 6 == 0 ? high(random) : ascii(random)));
    }
    std::string one_by_one;
    for (const char c : text) one_by_one += Cp437ToUtf8(std::string(1, c));
    ASSERT_EQ(Cp437ToUtf8(text), one_by_one) << "round " << round;
  }
}

// The converter reads only its text and writes only the room of three bytes per character, even
// where whole words are copied: the text sits alone in its allocation (read outside it shows
// under the address sanitizer), and guard bytes follow the room. Three-byte glyphs before a
// short ASCII end leave the least room for it.
TEST(PutCp437AsUtf8, StaysWithinItsTextAndItsRoom) {
  constexpr std::size_t kGuard = 16;
  for (std::size_t glyphs = 0; glyphs <= 80; ++glyphs) {
    for (std::size_t ascii = 0; ascii <= 10; ++ascii) {
      const std::string text = std::string(glyphs, '\xC4') + std::string(ascii, 'a');
      const auto alone = std::make_unique_for_overwrite<char[]>(text.size());
      std::copy(text.begin(), text.end(), alone.get());
      std::string room(kMaxUtf8PerCp437 * text.size() + kGuard, '#');
      char* const end = PutCp437AsUtf8(std::string_view(alone.get(), text.size()), room.data());
      const std::size_t written = static_cast<std::size_t>(end - room.data());
      EXPECT_EQ(room.substr(0, written), OneByOne(text)) << glyphs << " + " << ascii;
      EXPECT_EQ(room.substr(kMaxUtf8PerCp437 * text.size()), std::string(kGuard, '#'))
          << glyphs << " + " << ascii;
    }
  }
}

}  // namespace
}  // namespace net_tree
