/*
 * Checks the two string functions against tables of input and exact output, and the writer against
 * one whole document compared character by character. The CP437 table covers conversion and
 * escapes together, while the UTF-8 tests check that well-formed bytes stay and that broken ones
 * are replaced. Expected texts use raw literals where backslashes would otherwise have to be
 * doubled.
 */
#include "render/json_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace net_tree {
namespace {

// The NUL case gives its length, as a string_view made from the bare literal would end before the
// NUL and be empty. The literal with \x81 is split because "be" would otherwise be read as more
// hex digits of the escape.
TEST(JsonString, EscapesWhatJsonRequiresAndConvertsCp437) {
  struct EscapeCase {
    std::string_view cp437;
    std::string_view json;
  };
  // clang-format off
  const EscapeCase cases[] = {
      {"", R"("")"},
      {"No Server listed", R"("No Server listed")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\BBS\\", R"("C:\\BBS\\")"},
      {"/", R"("/")"},
      {std::string_view("\0", 1), R"("\u0000")"},
      {"a\tb\nc\rd", R"("a\u0009b\u000ac\u000dd")"},
      {"\x1A\x1F \x7F~", R"("\u001a\u001f \u007f~")"},
      {"\xC4\xC2\xC0\xC3\xB3", "\"─┬└├│\""},
      {"K\x94ln \x81" "ber", "\"Köln über\""},
      {"\x80\xFF", "\"Ç\u00A0\""},
      {"\"\xC4\"\\", R"("\")" "─" R"(\"\\")"},
  };
  // clang-format on
  for (const EscapeCase& escape : cases) {
    // Starts with a text of its own to show that the function appends and does not overwrite.
    std::string out = "x";
    AppendJsonString(out, escape.cp437);
    std::string expected = "x";
    expected += escape.json;
    EXPECT_EQ(out, expected) << escape.json;
  }
}

// A path as the user gave it is already UTF-8: its bytes stay, only JSON's own escapes apply.
TEST(JsonString, Utf8TextKeepsItsBytes) {
  std::string out;
  AppendJsonUtf8String(out, "lists/K\xC3\xB6ln \"n\"\\\t.net");
  EXPECT_EQ(out, "\"lists/K\xC3\xB6ln \\\"n\\\"\\\\\\u0009.net\"");
}

// Bytes that are not UTF-8 (a directory named in Latin-1) become U+FFFD, one for each longest
// start of a well-formed sequence or stray byte, so that every document is UTF-8 and parses.
TEST(JsonString, NonUtf8BytesBecomeReplacementCharacters) {
  struct Utf8Case {
    std::string_view name;
    std::string_view text;
    std::string_view json;
  };
  // The number of replacements depends on how far a sequence was valid: F1 80 80 is a proper start
  // of four bytes and gives one, but 80 may not follow E0, so E0 80 AF gives three.
  const Utf8Case cases[] = {
      {"a byte that begins nothing", "dir\xFF/bbslist.net", "\"dir\uFFFD/bbslist.net\""},
      {"a continuation byte alone", "\x80", "\"\uFFFD\""},
      {"a sequence cut by the end", "K\xC3", "\"K\uFFFD\""},
      {"a sequence cut by ASCII, one for its start", "\xE2\x94x", "\"\uFFFDx\""},
      {"four bytes cut after three", "\xF1\x80\x80", "\"\uFFFD\""},
      {"overlong, byte by byte", "\xC0\xAF", "\"\uFFFD\uFFFD\""},
      {"overlong of three bytes", "\xE0\x80\xAF", "\"\uFFFD\uFFFD\uFFFD\""},
      {"a surrogate", "\xED\xA0\x80", "\"\uFFFD\uFFFD\uFFFD\""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\"\uFFFD\uFFFD\uFFFD\uFFFD\""},
      {"well-formed after broken", "\xE2\x94\x80\xE2", "\"\u2500\uFFFD\""},
      {"four bytes kept", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", "\"\U0001F600\U0010FFFF\""},
      {"a control after broken", "\xC3\n", "\"\uFFFD\\u000a\""},
  };
  for (const Utf8Case& utf8 : cases) {
    // Names the case in a failure message, since broken bytes are hard to tell apart in the
    // output.
    SCOPED_TRACE(utf8.name);
    std::string out;
    AppendJsonUtf8String(out, utf8.text);
    EXPECT_EQ(out, utf8.json);
  }
}

TEST(JsonWriter, IndentsByTwoPerDepthKeepsEmptyOnesOnOneLine) {
  JsonWriter json;
  json.BeginObject();
  // The integer picks the number overload of Member and the literal below it the text overload.
  json.Member("number", -12);
  json.Member("text", "a");
  // Empty brackets are tried both as a member's value and, further down, as an element, where they
  // still get a line and a comma of their own.
  json.Key("empty");
  json.BeginArray();
  json.EndArray();
  json.Key("list");
  json.BeginArray();
  json.Number(1);
  json.BeginObject();
  json.EndObject();
  // An array straight inside an array: its bracket starts a new line, unlike that of "list", which
  // follows its key.
  json.BeginArray();
  json.String("b");
  json.EndArray();
  json.EndArray();
  json.EndObject();
  EXPECT_EQ(std::move(json).Finish(),
            "{\n"
            "  \"number\": -12,\n"
            "  \"text\": \"a\",\n"
            "  \"empty\": [],\n"
            "  \"list\": [\n"
            "    1,\n"
            "    {},\n"
            "    [\n"
            "      \"b\"\n"
            "    ]\n"
            "  ]\n"
            "}\n");
}

}  // namespace
}  // namespace net_tree
