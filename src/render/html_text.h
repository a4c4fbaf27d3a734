// Text from a node list or a command line, made safe to stand in an HTML page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace net_tree {

/// The most bytes that one byte of text becomes on a page: "&" as "&amp;".
inline constexpr std::size_t kMaxHtmlBytesPerByte = 5;

/// Appends `text` as text between tags: "&", "<" and ">" as character references, control
/// characters as their Unicode pictures ("␛", "␉"), which a page shows where it would drop or
/// fold the characters themselves, and any part that is not UTF-8 as U+FFFD.
void AppendHtmlText(std::string& html, std::string_view text);

/// As AppendHtmlText, for a value in double or single quotes: the quotes as references too.
void AppendHtmlAttribute(std::string& html, std::string_view text);

/// A node line (CP437) as a page shows it between tags: in UTF-8, escaped as AppendHtmlText
/// does.
void AppendHtmlLine(std::string& html, std::string_view cp437_line);

}  // namespace net_tree
