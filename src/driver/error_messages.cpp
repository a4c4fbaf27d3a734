#include "driver/error_messages.h"

#include "driver/text_helpers.h"

namespace net_tree {

std::string HelpText() {
  std::string text =
      "Usage: net_tree [-h | --help | --version]\n"
      "\n"
      "Reads the node list bbslist.net in the current directory, reports its bad\n"
      "entries (no server, node number out of range, duplicates, invalid and circular\n"
      "connects) and draws the network as a tree with each node's modem code, on the\n"
      "console and in net_tree.txt (CP437, CR LF line ends). While it runs it uses\n"
      "the temporary files net_tree.tm0 to net_tree.tm3 and the sort command.\n"
      "\n"
      "Exit status:\n"
      "   0  the tree was drawn\n"
      "   2  usage error (no file is read or written)\n";
  for (const ErrorMeaning& error : kErrorMeanings) {
    text +=
        NumberField(static_cast<int>(error.number), 4) + "  " + std::string(error.meaning) + "\n";
  }
  return text;
}

}  // namespace net_tree
