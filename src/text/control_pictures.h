// Control characters shown as the Unicode control pictures, so that text from a list cannot
// move a terminal's cursor, change its colours or forge lines of output.
#pragma once

#include <string>
#include <string_view>

namespace net_tree {

/// `text` with every control character (0x00 to 0x1F, 0x7F) replaced by its Unicode control
/// picture in UTF-8: U+2400 + c below 0x20 ("␀", "␉", "␊", "␛"), U+2421 ("␡") for 0x7F. Every
/// other byte stays as it is, so UTF-8 text stays UTF-8.
std::string ControlsAsPictures(std::string_view text);

}  // namespace net_tree
