/*
 * Cuts the listing out before converting to UTF-8, because columns count single CP437 bytes.
 */
#include "nodelist/listing.h"

#include <algorithm>

#include "nodelist/reader.h"
#include "text/control_pictures.h"
#include "text/cp437.h"
#include "text/fields.h"

namespace net_tree {

std::string ListingOf(std::string_view line) {
  std::string_view text = TrimTrailingBlanks(Columns(line, 6, 59));
  // Empty text gives npos, which min turns into 0.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return ControlsAsPictures(Cp437ToUtf8(text));
}

}  // namespace net_tree
