#include "driver/error_messages.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "driver/document_formats.h"
#include "text/fields.h"

namespace net_tree {

namespace {

// The options are listed with their words from this column on.
constexpr std::size_t kOptionWordsColumn = 23;

// "      --format=json    run as usual, ...", the lines after the first indented to match.
std::string FormatOptionLines(const DocumentFormat& format) {
  std::string option = "      --format=" + std::string(format.name);
  option.resize(std::max(kOptionWordsColumn, option.size() + 1), ' ');
  std::string_view help = format.help;
  for (std::size_t end = help.find('\n'); end != std::string_view::npos; end = help.find('\n')) {
    option += help.substr(0, end + 1);
    option.append(kOptionWordsColumn, ' ');
    help.remove_prefix(end + 1);
  }
  option += help;
  option += '\n';
  return option;
}

}  // namespace

std::string UsageText() {
  return "Usage: net_tree [-C DIR | --directory=DIR]... [--check | --format=" +
         DocumentFormatNames("|") +
         "]\n"
         "   or: net_tree -h | --help | --version\n";
}

std::string HelpText() {
  std::string text = UsageText();
  text +=
      "\n"
      "Reads the node list bbslist.net in the current directory, reports its bad\n"
      "entries (no server, node number out of range, duplicates, invalid and circular\n"
      "connects) and draws the network as a tree with each node's modem code, on the\n"
      "console and in net_tree.txt (CP437, CR LF line ends). While it runs it uses\n"
      "the temporary files net_tree.tm0 to net_tree.tm3 and the sort command.\n"
      "\n"
      "Options:\n"
      "  -C, --directory=DIR  run in DIR as if started there; a further -C is entered\n"
      "                       from the DIR before it\n"
      "      --check          read, validate and trace the list as a run does and write\n"
      "                       its reports and a summary line to standard output; no\n"
      "                       file is created, changed or deleted\n";
  for (const DocumentFormat& format : DocumentFormats()) text += FormatOptionLines(format);
  text +=
      "  -h, --help           show this text and exit\n"
      "      --version        show the version and exit\n"
      "With --format, standard output gets the document or, after a failure, nothing;\n"
      "the error line then goes to standard error.\n"
      "\n"
      "Examples:\n"
      "  net_tree -C /srv/bbs                 draw the tree of /srv/bbs/bbslist.net\n"
      "  net_tree --check                     check the list before publishing it\n"
      "  net_tree --format=json > net.json    the network as data\n"
      "  net_tree --format=dot | dot -Tsvg > net.svg\n"
      "  net_tree --check --format=html > net.html\n"
      "\n"
      "Exit status:\n"
      "   0  the tree was drawn (--check: nothing was reported)\n"
      "   1  --check: something was reported\n"
      "   2  usage error (no file is read or written)\n";
  for (const ErrorMeaning& error : kErrorMeanings) {
    text +=
        NumberField(static_cast<int>(error.number), 4) + "  " + std::string(error.meaning) + "\n";
  }
  return text;
}

}  // namespace net_tree
