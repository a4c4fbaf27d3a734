#include "render/html_text.h"

#include "text/control_pictures.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace net_tree {

namespace {

enum class Quotes { kKept, kEscaped };

// Text in quotes needs its quotes escaped; between tags only the characters that begin markup
// do, so that a list of quotes does not grow six times over on its page.
void AppendEscaped(std::string& html, std::string_view text, Quotes quotes) {
  for (const char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += quotes == Quotes::kEscaped ? "&quot;" : "\"";
        break;
      case '\'':
        html += quotes == Quotes::kEscaped ? "&#39;" : "'";
        break;
      default:
        html += c;
    }
  }
}

}  // namespace

void AppendHtmlText(std::string& html, std::string_view text) {
  AppendEscaped(html, ControlsAsPictures(WellFormedUtf8(text)), Quotes::kKept);
}

void AppendHtmlAttribute(std::string& html, std::string_view text) {
  AppendEscaped(html, ControlsAsPictures(WellFormedUtf8(text)), Quotes::kEscaped);
}

void AppendHtmlLine(std::string& html, std::string_view cp437_line) {
  AppendEscaped(html, ControlsAsPictures(Cp437ToUtf8(cp437_line)), Quotes::kKept);
}

}  // namespace net_tree
