// Colour in the text of the reviews: ANSI SGR sequences around the parts a reader looks for
// first. The draw run's console, net_tree.txt and the documents never carry any.
#pragma once

#include <string>
#include <string_view>

namespace net_tree {

/// --color's words: colour on a terminal only (auto), always or never.
enum class ColorChoice { kAuto, kAlways, kNever };

/// Whether the reviews' text is coloured: always, never, or for auto only when standard output
/// is a terminal and NO_COLOR (`no_color`, null when unset) is unset or empty.
bool ColorsOn(ColorChoice choice, bool output_is_terminal, const char* no_color);

/// A check line "NAME:LINE: ... <Error> ..." with its first "<Error>" after the list's name
/// in red.
std::string ColorCheckLine(std::string_view line, std::string_view list_name);

/// The diff's text with the mark that begins each change line coloured (+ and = green, - and !
/// red, ~ and * yellow); its last line, the summary, stays as it is.
std::string ColorDiffText(std::string_view text);

/// The node view's text with the lines that say whether node `number` of `list_name` is in the
/// tree ("NAME:LINE: node N in the tree", "... not in the tree") in bold.
std::string ColorNodeText(std::string_view text, std::string_view list_name, int number);

}  // namespace net_tree
