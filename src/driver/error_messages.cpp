#include "driver/error_messages.h"

#include "text/fields.h"

namespace net_tree {

std::string HelpText() {
  std::string text(kUsage);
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
      "                       its reports, each after the list and the line of the\n"
      "                       file (bbslist.net:15:), and a summary line to standard\n"
      "                       output\n"
      "      --diff=OLD       what changed from the node list OLD (- for standard\n"
      "                       input) to bbslist.net: one line per change, marked\n"
      "                       + added, - gone, ~ moved, * re-coded, ! new report,\n"
      "                       = report gone, then a summary line\n"
      "      --node=N         where node N stands: its line, modem code, level, route\n"
      "                       and the nodes it serves, or why it is not in the tree\n"
      "      --format=json    run as usual, net_tree.txt included, but write the run\n"
      "                       as one JSON document to standard output in place of the\n"
      "                       console picture; with --check, --diff or --node, their\n"
      "                       result as one JSON document\n"
      "      --format=dot     the same, with the tree as a Graphviz digraph; with\n"
      "                       --check, the tree of the list\n"
      "  -h, --help           show this text and exit\n"
      "      --version        show the version and exit\n"
      "--check, --diff and --node create, change or delete no file and run no sort.\n"
      "With --format, standard output gets the document or, after a failure, nothing;\n"
      "the error line then goes to standard error.\n"
      "\n"
      "Examples:\n"
      "  net_tree -C /srv/bbs                 draw the tree of /srv/bbs/bbslist.net\n"
      "  net_tree --check                     check the list before publishing it\n"
      "  git show HEAD:bbslist.net | net_tree --diff=-\n"
      "                                       what the edit changed\n"
      "  net_tree --node=5211                 where node 5211 stands\n"
      "  net_tree --format=json > net.json    the network as data\n"
      "  net_tree --format=dot | dot -Tsvg > net.svg\n"
      "\n"
      "Exit status:\n"
      "   0  the tree was drawn (--check: nothing was reported; --diff: no change;\n"
      "      --node: the node is in the tree)\n"
      "   1  --check: something was reported; --diff: the lists differ; --node: the\n"
      "      node is not in the tree\n"
      "   2  usage error (no file is read or written)\n";
  for (const ErrorMeaning& error : kErrorMeanings) {
    text +=
        NumberField(static_cast<int>(error.number), 4) + "  " + std::string(error.meaning) + "\n";
  }
  return text;
}

}  // namespace net_tree
