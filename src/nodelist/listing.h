// The listing of a node line: its free text, columns 6-59, which in practice hold the board's
// name, its town and its number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace net_tree {

/// Whether a document, or the diff's lines, carry the listings of their nodes.
enum class Listings : std::uint8_t { kShown, kLeftOut };

/// The listing of `line` (a node line in CP437) as a reader is shown it: columns 6-59 as
/// written, inner blanks kept, the blanks before and after the text cut (column 6 is in
/// practice the blank after the node number), in UTF-8, with control characters as their
/// Unicode pictures. Empty for a line shorter than six columns.
std::string ListingOf(std::string_view line);

}  // namespace net_tree
