// Signs that a node list was saved by an editor that writes UTF-8, which the fixed columns of
// a CP437 list cannot take: a byte-order mark, and characters of more than one byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace net_tree {

/// What the reader noted of the list's bytes as it read the node lines.
struct EncodingSigns {
  /// The first node line starts with the UTF-8 byte-order mark EF BB BF.
  bool byte_order_mark = false;
  /// The positions in the list (1 for the first node line), ascending, of the node lines that
  /// hold a UTF-8 multi-byte sequence.
  std::vector<std::int64_t> utf8_lines;

  /// Whether node line `line_number` holds a UTF-8 multi-byte sequence.
  bool HoldsUtf8(std::int64_t line_number) const;
};

/// The bytes of the UTF-8 byte-order mark, EF BB BF.
inline constexpr std::size_t kByteOrderMarkSize = 3;

/// Whether `line` starts with the UTF-8 byte-order mark.
bool StartsWithByteOrderMark(std::string_view line);

/// Whether `line` holds a whole UTF-8 sequence of two to four bytes: a lead byte C2 to F4 and
/// the continuation bytes (80 to BF) it calls for. A CP437 list rarely does: its letters with
/// accents are single bytes, and a box glyph followed by the right number of accented letters
/// is not a name.
bool HoldsUtf8Sequence(std::string_view line);

}  // namespace net_tree
