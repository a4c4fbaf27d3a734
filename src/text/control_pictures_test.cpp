/*
 * Checks ControlsAsPictures against a table of inputs and the exact UTF-8 each must give, with
 * both ends of the control range and bytes that must pass through.
 */
#include "text/control_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace net_tree {
namespace {

TEST(ControlsAsPicturesTest, ShowsEachControlAsItsPicture) {
  using namespace std::string_literals;
  const struct {
    // Holds its length with its bytes: a plain `const char*` would end at the NUL of "\0"s.
    std::string input;
    std::string_view expected;
  } cases[] = {
      {"", ""},
      {"\0"s, "\u2400"},
      {"\x01", "\u2401"},
      {"a\tb", "a\u2409b"},
      {"line\nforged", "line\u240Aforged"},
      {"\r", "\u240D"},
      {"\x1B[2J", "\u241B[2J"},
      {"\x1F", "\u241F"},
      {"\x7F", "\u2421"},
      // Blanks, printable ASCII and UTF-8 text stay as they are.
      {" ~!", " ~!"},
      {"\u2500\u00E9\u00A0", "\u2500\u00E9\u00A0"},
      {"\x80\xFF", "\x80\xFF"},
      {"\x1B\x1B", "\u241B\u241B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ControlsAsPictures(c.input), c.expected) << testing::PrintToString(c.input);
  }
}

}  // namespace
}  // namespace net_tree
