/*
 * Builds the program's usage, help and capacity-range texts as plain strings and writes nothing
 * itself. HelpText starts from UsageText and adds long literals wrapped by hand; between and after
 * them it puts the parts that depend on tables or limits: an entry for each document format, the
 * --capacity entry and the exit statuses of the error table. The generated entries pad the option
 * to one column and fill words up to one width. The literals keep the same layout by hand, so a
 * change to either constant means rewrapping them too.
 */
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
  // A null function pointer means that the review does not take the format, so the names follow
  // the format table. check_against_old adds no name of its own.
  std::vector<std::string_view> options;
  if (format.check != nullptr) options.emplace_back("--check");
  if (format.diff != nullptr) options.emplace_back("--diff");
  if (format.node != nullptr) options.emplace_back("--node");
  std::string names;
  for (std::size_t index = 0; index < options.size(); ++index) {
    // The joiner goes before each name but the first, and it is " or " before the last: three
    // names give "--check, --diff or --node", two give "--check or --diff", and one stands alone.
    if (index > 0) names += index + 1 == options.size() ? " or " : ", ";
    names += options[index];
  }
  return names;
}

// `words` after the text of `lines`, a line broken before any word that would reach kHelpWidth, the
// lines after it starting at kOptionWordsColumn.
void AppendWrapped(std::string& lines, std::string_view words) {
  // With no line end in the text yet, rfind gives npos, and npos + 1 wraps to 0, the start of the
  // text. Otherwise the row is measured from the last line end, as needed when `lines` already
  // holds several rows of a format's help.
  std::size_t line_start = lines.rfind('\n') + 1;
  while (!words.empty()) {
    const std::size_t end = std::min(words.find(' '), words.size());
    const std::string_view word = words.substr(0, end);
    // The 1 stands for the blank before the word. On a row of 70 characters a word of 8 still
    // fits, 70 + 1 + 8 = 79, while one of 9 makes 80 and moves to a new row. It is put there
    // without a second test, so a word too long for a row runs over rather than being cut.
    if (lines.size() - line_start + 1 + word.size() > kHelpWidth) {
      lines += '\n';
      line_start = lines.size();
      lines.append(kOptionWordsColumn, ' ');
    } else if (lines.size() - line_start > kOptionWordsColumn) {
      // A row that holds just the indent, exactly 23 characters, gets no blank, so that its first
      // word stands in the words' column.
      lines += ' ';
    }
    lines += word;
    // After the last word `end` equals words.size(), and end + 1 would go past the end, which
    // remove_prefix does not allow.
    words.remove_prefix(std::min(end + 1, words.size()));
  }
}

// "      --format=json    run as usual, ...", the lines after the first indented to match, then
// what the format makes of the reviews that take it.
std::string FormatOptionLines(const DocumentFormat& format) {
  std::string option = "      --format=" + std::string(format.name);
  // At least one blank follows the name. "      --format=json" has 19 characters and grows to 23;
  // a name of 8 characters already makes 23 and grows to 24, which moves its first row of words
  // one column to the right.
  option.resize(std::max(kOptionWordsColumn, option.size() + 1), ' ');
  std::string_view help = format.help;
  // The line breaks of the help are kept, not refilled: each part is copied with its "\n" and the
  // indent for the next row follows. The lines must therefore come short enough, 23 + 56
  // characters being the 79 of kHelpWidth. The step of the loop searches what remove_prefix has
  // left.
  for (std::size_t end = help.find('\n'); end != std::string_view::npos; end = help.find('\n')) {
    option += help.substr(0, end + 1);
    option.append(kOptionWordsColumn, ' ');
    help.remove_prefix(end + 1);
  }
  option += help;
  const std::string reviews = ReviewsTaking(format);
  if (!reviews.empty()) {
    option += ';';
    // AppendWrapped goes on in the row where the help ended and puts a blank after the semicolon,
    // as in "; with --check or --diff, their result as one JSON document". A format that a review
    // takes needs a review_help, or its entry would end in a bare comma.
    AppendWrapped(option, "with " + reviews + ", " + std::string(format.review_help));
  }
  option += '\n';
  return option;
}

// "      --capacity=N     let the list...", `words` wrapped as AppendWrapped does.
std::string LongOptionLines(std::string_view option, std::string_view words) {
  std::string lines = "      " + std::string(option);
  // "      --capacity=N" has 18 characters and gets 5 blanks. The row then ends exactly at the
  // words' column, where AppendWrapped adds no further blank before the first word.
  lines.resize(std::max(kOptionWordsColumn, lines.size() + 1), ' ');
  AppendWrapped(lines, words);
  lines += '\n';
  return lines;
}

}  // namespace

// The format names come from the format table, so a new format appears here without an edit, but
// it also lengthens the second row, which nothing wraps. The last row ends with a line end, on
// which HelpText relies.
std::string UsageText() {
  return "Usage: net_tree [-C DIR | --directory=DIR]... [--check | --diff=OLD | --node=N]\n"
         "                [--format=" +
         DocumentFormatNames("|") +
         "] [--title=TEXT]\n"
         "                [--dot-names] [--no-listing]\n"
         "                [--label=NAME] [--encoding=cp437|utf-8] [--capacity=N]\n"
         "                [--charset=utf-8|cp437|ascii] [--color=auto|always|never]\n"
         "                [LIST]\n"
         "   or: net_tree [-C DIR | --directory=DIR]... --textconv [LIST]\n"
         "   or: net_tree -h | --help | --version\n";
}

// Built from the two constants, so that the text follows a change of the limits. It has no full
// stop because HelpText puts it after "N " in the middle of its own words.
std::string CapacityRange() {
  return "a whole number from " + std::to_string(kDefaultNodeCapacity) + " to " +
         std::to_string(kMaxNodeCapacity);
}

std::string HelpText() {
  std::string text = UsageText();
  // Opens with a line end because the usage text has already closed its last row, which leaves one
  // blank line between them. The words of the options start at column 23 here by hand, to match
  // the generated entries.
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
      "                       output; with --diff=OLD, the reports that OLD does not\n"
      "                       make are marked (bbslist.net:15: new:) and counted, and\n"
      "                       only they make the exit status 1; with --format=json\n"
      "                       or html, the same marks in the document\n"
      "      --diff=OLD       what changed from the node list OLD (- for standard\n"
      "                       input) to bbslist.net: one line per change, marked\n"
      "                       + added, - gone, ~ moved, * re-coded, ! new report,\n"
      "                       = report gone, then a summary line\n"
      "      --node=N         where node N stands: its line, modem code, level, route\n"
      "                       and the nodes it serves, or why it is not in the tree\n"
      "      --textconv       the list as lines for git diff's textconv: one line per\n"
      "                       node line, by node number, with its modem code and its\n"
      "                       route or its report, and its listing (columns 6-59)\n"
      "      --label=NAME     show the list read as NAME in the lines, summaries and\n"
      "                       documents of --check, --diff and --node\n"
      "      --encoding=ENC   read the lists as cp437 (the default: bytes as they are,\n"
      "                       CR line ends) or utf-8 (a byte-order mark skipped, LF or\n"
      "                       CR LF line ends, each line converted to CP437)\n"
      "      --charset=SET    show the console in utf-8 (the default), cp437 (its bytes\n"
      "                       as they are) or ascii (- | + ` for the tree's lines, ?\n"
      "                       for other CP437 characters); net_tree.txt stays CP437\n"
      "      --color=WHEN     colour the text of --check, --diff and --node: auto (the\n"
      "                       default: on a terminal, unless NO_COLOR is set), always\n"
      "                       or never\n";
  // Each entry closes its own last row, so the entries need no separator and the next option can
  // follow directly.
  for (const DocumentFormat& format : DocumentFormats()) text += FormatOptionLines(format);
  // Wrapped at run time because the numbers come from constants and may change in length. With a
  // default of 1000 the end reads "rather than 1000, N a whole number from 1000 to" and the upper
  // limit.
  text += LongOptionLines("--capacity=N", "let the list have up to N node lines rather than " +
                                              std::to_string(kDefaultNodeCapacity) + ", N " +
                                              CapacityRange());
  text +=
      "      --title=TEXT     the heading of the HTML page; the banner, net_tree.txt,\n"
      "                       the console and JSON keep the program's own title\n"
      "      --dot-names      with --format=dot, each node's listing in its box, under\n"
      "                       its number (without the option, in its tooltip only)\n"
      "      --no-listing     leave each node's listing, the text in columns 6-59 of\n"
      "                       its line (the board's name, town and number), out of\n"
      "                       the documents and the lines of --diff\n"
      "  -h, --help           show this text and exit\n"
      "      --version        show the version and exit\n"
      "--check, --diff, --node and --textconv read LIST in place of bbslist.net, or\n"
      "standard input for -, and create, change or delete no file and run no sort.\n"
      "With --format or a review, standard output gets the document or the review\n"
      "alone; the error line of a failure goes to standard error, before its reason.\n"
      "\n"
      "Examples:\n"
      "  net_tree -C /srv/bbs                 draw the tree of /srv/bbs/bbslist.net\n"
      "  net_tree --check                     check the list before publishing it\n"
      "  git show HEAD:bbslist.net | net_tree --diff=-\n"
      "                                       what the edit changed\n"
      "  git show :bbslist.net | net_tree --check --label=bbslist.net -\n"
      "                                       check the staged list\n"
      "  net_tree --node=5211                 where node 5211 stands\n"
      "  net_tree --format=json > net.json    the network as data\n"
      "  net_tree --format=dot | dot -Tsvg > net.svg\n"
      "  net_tree --check --format=html > net.html\n"
      "  net_tree --diff=old.net --format=html --title='North Net' > changes.html\n"
      "                                       what changed, as a page with its name\n"
      "\n"
      "Exit status:\n"
      "   0  the tree was drawn (--check: nothing was reported; --diff: no change;\n"
      "      --node: the node is in the tree)\n"
      "   1  --check: something was reported (with --diff: something new); --diff:\n"
      "      the lists differ; --node: the node is not in the tree\n"
      "   2  usage error (no file is read or written)\n";
  // Statuses 0 to 2 are typed above; the others are error numbers, since TrapFailure returns the
  // number of the failure as the exit status. The field of 4 and the two blanks start the meaning
  // after 6 columns, where the continuation rows in the table, indented by 6 blanks, line up with
  // it.
  for (const ErrorMeaning& error : kErrorMeanings) {
    text +=
        NumberField(static_cast<int>(error.number), 4) + "  " + std::string(error.meaning) + "\n";
  }
  return text;
}

}  // namespace net_tree
