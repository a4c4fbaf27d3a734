// The style sheet and the script of the HTML page, inline in every page.
#pragma once

#include <string_view>

namespace net_tree {

/// CSS: system fonts only; a folded item (aria-expanded false) hides its group.
extern const std::string_view kHtmlPageStyle;

/// JavaScript: applies the folding state, the search by node number, fold all and unfold all,
/// and the keyboard of a tree view (arrows, Home, End, Enter and Space, one tab stop).
extern const std::string_view kHtmlPageScript;

}  // namespace net_tree
