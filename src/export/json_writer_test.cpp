/*
 * Checks the two string functions and the layout that JsonWriter produces. The string cases
 * compare whole outputs, quotes included, for CP437 input and for input already in UTF-8. The
 * writer case builds one nested document and compares it to the last line break.
 */
#include "export/json_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace net_tree {
namespace {

TEST(JsonString, EscapesWhatJsonRequiresAndConvertsCp437) {
  struct EscapeCase {
    std::string_view cp437;
    // The expected text includes its quotes. An input such as "\x81" "ber" is split because the b
    // would otherwise be read as a further hex digit of the escape.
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
    // Starting with a character in place shows that the function appends and does not overwrite.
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

TEST(JsonWriter, IndentsByTwoPerDepthKeepsEmptyOnesOnOneLine) {
  JsonWriter json;
  json.BeginObject();
  json.Member("number", -12);
  json.Member("text", "a");
  json.Key("empty");
  // Closed without an item, so the brackets must stay together; the object and array inside "list"
  // cover the same rule at depth 2.
  json.BeginArray();
  json.EndArray();
  json.Key("list");
  json.BeginArray();
  json.Number(1);
  json.BeginObject();
  json.EndObject();
  json.BeginArray();
  json.String("b");
  json.EndArray();
  json.EndArray();
  json.EndObject();
  // Finish can only be called on an rvalue, hence the move; json is not used afterwards.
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
