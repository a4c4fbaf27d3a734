#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace net_tree {
namespace {

TEST(WellFormedUtf8, EachIllFormedPartIsOneReplacement) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x94\x80 \xF0\x9F\x93\xA1", "caf\xC3\xA9 \xE2\x94\x80 \xF0\x9F\x93\xA1"},
      // Latin-1 bytes, a lone continuation byte, a cut sequence at the end.
      {"dir\xFF/old\xE9.net", "dir\uFFFD/old\uFFFD.net"},
      {"a\x80z", "a\uFFFDz"},
      {"end\xE2\x94", "end\uFFFD"},
      // A cut sequence before another character counts as one part; the character stays.
      {"\xE2\x94"
       "A",
       "\uFFFDA"},
      {"\xF0\x9F\x93"
       "\xC3\xA9",
       "\uFFFD\xC3\xA9"},
      // Overlong forms, a surrogate and a code point past U+10FFFF: every byte its own part.
      {"\xC0\xAF", "\uFFFD\uFFFD"},
      {"\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WellFormedUtf8(c.text), c.shown);
  }
}

}  // namespace
}  // namespace net_tree
