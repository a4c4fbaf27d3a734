#include "driver/error_messages.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "driver/document_formats.h"
#include "text/fields.h"

namespace net_tree {

namespace {

// The options are listed with their words from this column on.
constexpr std::size_t kOptionWordsColumn = 23;

// The words of an option in --help end before this column.
constexpr std::size_t kHelpWidth = 79;

// "--check, --diff or --node": the reviews that take `format`; empty for none.
std::string ReviewsTaking(const DocumentFormat& format) {
  std::vector<std::string_view> options;
  if (format.check != nullptr) options.emplace_back("--check");
  if (format.diff != nullptr) options.emplace_back("--diff");
  if (format.node != nullptr) options.emplace_back("--node");
  std::string names;
  for (std::size_t index = 0; index < options.size(); ++index) {
    if (index > 0) names += index + 1 == options.size() ? " or " : ", ";
    names += options[index];
  }
  return names;
}

// `words` after the text of `lines`, a line broken before any word that would reach kHelpWidth, the
// lines after it starting at kOptionWordsColumn.
void AppendWrapped(std::string& lines, std::string_view words) {
  std::size_t line_start = lines.rfind('\n') + 1;
  while (!words.empty()) {
    const std::size_t end = std::min(words.find(' '), words.size());
    const std::string_view word = words.substr(0, end);
    if (lines.size() - line_start + 1 + word.size() > kHelpWidth) {
      lines += '\n';
      line_start = lines.size();
      lines.append(kOptionWordsColumn, ' ');
    } else if (lines.size() - line_start > kOptionWordsColumn) {
      lines += ' ';
    }
    lines += word;
    words.remove_prefix(std::min(end + 1, words.size()));
  }
}

// "      --format=json    run as usual, ...", the lines after the first indented to match, then
// what the format makes of the reviews that take it.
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
  const std::string reviews = ReviewsTaking(format);
  if (!reviews.empty()) {
    option += ';';
    AppendWrapped(option, "with " + reviews + ", " + std::string(format.review_help));
  }
  option += '\n';
  return option;
}

}  // namespace

std::string UsageText() {
  return "Usage: net_tree [-C DIR | --directory=DIR]... [--check | --diff=OLD | --node=N]\n"
         "                [--format=" +
         DocumentFormatNames("|") +
         "] [--dot-names] [--no-listing]\n"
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
      "                       its reports, each after the list and the line of the\n"
      "                       file (bbslist.net:15:), and a summary line to standard\n"
      "                       output\n"
      "      --diff=OLD       what changed from the node list OLD (- for standard\n"
      "                       input) to bbslist.net: one line per change, marked\n"
      "                       + added, - gone, ~ moved, * re-coded, ! new report,\n"
      "                       = report gone, then a summary line\n"
      "      --node=N         where node N stands: its line, modem code, level, route\n"
      "                       and the nodes it serves, or why it is not in the tree\n";
  for (const DocumentFormat& format : DocumentFormats()) text += FormatOptionLines(format);
  text +=
      "      --dot-names      with --format=dot, each node's listing in its box, under\n"
      "                       its number (without the option, in its tooltip only)\n"
      "      --no-listing     leave each node's listing, the text in columns 6-59 of\n"
      "                       its line (the board's name, town and number), out of\n"
      "                       the documents and the lines of --diff\n"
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
      "  net_tree --check --format=html > net.html\n"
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
