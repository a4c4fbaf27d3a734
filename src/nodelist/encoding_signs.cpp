#include "nodelist/encoding_signs.h"

#include <algorithm>
#include <cstddef>

namespace net_tree {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// How many continuation bytes the lead byte `byte` calls for; 0 when it leads nothing.
std::size_t ContinuationsCalledFor(unsigned char byte) {
  if (byte >= 0xC2U && byte <= 0xDFU) return 1;
  if (byte >= 0xE0U && byte <= 0xEFU) return 2;
  if (byte >= 0xF0U && byte <= 0xF4U) return 3;
  return 0;
}

bool SequenceStartsAt(std::string_view line, std::size_t at) {
  const std::size_t continuations = ContinuationsCalledFor(static_cast<unsigned char>(line[at]));
  if (continuations == 0 || line.size() - at <= continuations) return false;
  const std::string_view rest = line.substr(at + 1, continuations);
  return std::all_of(rest.begin(), rest.end(), [](char byte) {
    return IsContinuationByte(static_cast<unsigned char>(byte));
  });
}

}  // namespace

bool EncodingSigns::HoldsUtf8(std::int64_t line_number) const {
  return std::binary_search(utf8_lines.begin(), utf8_lines.end(), line_number);
}

bool StartsWithByteOrderMark(std::string_view line) { return line.starts_with(kByteOrderMark); }

bool HoldsUtf8Sequence(std::string_view line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (SequenceStartsAt(line, at)) return true;
  }
  return false;
}

}  // namespace net_tree
