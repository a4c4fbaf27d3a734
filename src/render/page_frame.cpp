/*
 * Writes the two ends of an HTML page around a body that the caller appends to the same string
 * between BeginPage and EndPage. The policy in the head is hashed from the same constants that
 * later stand between the style and script tags, so a browser accepts them only while both uses
 * agree.
 */
#include "render/page_frame.h"

#include "render/content_hash.h"
#include "render/html_text.h"
#include "render/page_assets.h"
#include "render/page_date.h"

namespace net_tree {

namespace {

// The tags, the policy and the fixed words of the frame, and a page's figures and legends.
constexpr std::size_t kFrameMarkupBytes = 16384;

}  // namespace

std::size_t PageFrameBytes(const PageOptions& options) {
  // The heading is written twice, as title and as h1, and so is the maker, in the head and in the
  // footer. Another use of either needs its factor raised here.
  return kFrameMarkupBytes + kPageStyle.size() + kPageScript.size() +
         kMaxHtmlBytesPerByte * (2 * options.heading.size() + 2 * options.maker.size());
}

void BeginPage(std::string& html, const PageOptions& options) {
  html +=
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src ";
  html += Sha256Source(kPageStyle);
  html += "; script-src ";
  html += Sha256Source(kPageScript);
  html +=
      "; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"";
  AppendHtmlAttribute(html, options.maker);
  html += "\">\n<title>";
  AppendHtmlText(html, options.heading);
  // The hashes are of the text between the tags, byte for byte.
  html += "</title>\n<style>";
  html += kPageStyle;
  html += "</style>\n</head>\n<body>\n<header>\n<h1>";
  AppendHtmlText(html, options.heading);
  html += "</h1>\n";
  if (options.list_modified != 0) {
    html += "<p class=\"date\">The node list of " + ListDate(options.list_modified) + "</p>\n";
  }
  html += "</header>\n<main>\n";
}

void EndPage(std::string& html, const PageOptions& options) {
  html += "</main>\n<footer>\n<p class=\"made\">Made by ";
  AppendHtmlText(html, options.maker);
  html += ".</p>\n</footer>\n<script>";
  // Nothing may stand between the script tags beside the hashed constant, not even a line break.
  html += kPageScript;
  html += "</script>\n</body>\n</html>\n";
}

}  // namespace net_tree
