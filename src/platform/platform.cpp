/*
 * Sends a report line to the console first, then to the tree file.
 */
#include "platform/platform.h"

namespace net_tree {

void WriteReport(Platform& platform, std::string_view line, Site site) {
  platform.console.Write(line);
  platform.console.EndLine();
  platform.files.WriteLine(kTreeFileSlot, line, site);
}

}  // namespace net_tree
