// Text from outside the program (a command line, a file name) made well-formed UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace net_tree {

/// `text` with each part that is not well-formed UTF-8 replaced by U+FFFD: the longest start of
/// a well-formed sequence at that place, or one byte, as the Unicode Standard's "substitution of
/// maximal subparts" says, which the decoder of browsers and Python's "replace" follow too.
/// Overlong forms, surrogates and code points past U+10FFFF are not well-formed.
std::string WellFormedUtf8(std::string_view text);

}  // namespace net_tree
