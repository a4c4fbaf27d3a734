// The run sequence and its error trap, in each of the modes the command line chooses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/document_formats.h"
#include "driver/review_colors.h"
#include "nodelist/listing.h"
#include "nodelist/reader.h"
#include "platform/byte_sink.h"
#include "platform/platform.h"
#include "platform/terminal_console.h"
#include "text/layout.h"

namespace net_tree {

/// What a run makes of the node list.
enum class RunMode {
  /// The banner, the reports and the tree on the console and in "net_tree.txt".
  kDraw,
  /// The reports, each after the list and its line, and a summary line on standard output, or
  /// with a format the check's document in their place; no file is created, changed or deleted.
  kCheck,
  /// The draw run, with a document of the run in place of the console picture.
  kDocument,
  /// The changes from another node list to this one; no file is written.
  kDiff,
  /// Where one node stands in the list; no file is written.
  kNode,
  /// The list as one line per node line, for a diff tool; no file is written.
  kTextconv,
};

struct RunOptions {
  /// Entered in turn, each from the one before, before anything else is touched.
  std::vector<std::string> directories;
  RunMode mode = RunMode::kDraw;
  /// kDocument: the document's format, one of DocumentFormats(). kCheck, kDiff and kNode: the
  /// format of their document, one that has a writer for the review; null for their text.
  const DocumentFormat* format = nullptr;
  /// kDiff, and kCheck against another list: the path of the other list, "-" for standard
  /// input; empty for a check of the list alone.
  std::string old_list = {};
  /// kCheck, kDiff, kNode and kTextconv: the path of the list they read, "-" for standard
  /// input; empty for bbslist.net.
  std::string list = {};
  /// kCheck, kDiff and kNode: the name their text and documents show for the list in place of
  /// its path; empty for the path.
  std::string label = {};
  /// kNode: the node asked about.
  std::int16_t node_number = 0;
  /// The most entries the node table of each list takes, kDefaultNodeCapacity to
  /// kMaxNodeCapacity.
  std::int16_t capacity = kDefaultNodeCapacity;
  /// How every list the run reads is read: --encoding.
  ListEncoding encoding = ListEncoding::kCp437;
  /// The heading of an HTML page; empty for the system's own title.
  std::string title = {};
  /// False: the documents and pages carry no listing (columns 6-59 of a node line).
  bool with_listing = true;
  /// The characters the console shows: --charset. net_tree.txt is CP437 whatever it says.
  ConsoleCharset charset = ConsoleCharset::kUtf8;
  /// Colour in the text of --check, --diff and --node: --color. The caller settles kAuto to
  /// kAlways or kNever before the run (ColorsOn); the run takes kAuto as kNever.
  ColorChoice color = ColorChoice::kAuto;
  /// Whether the digraph's vertices show each node's listing under its number (--dot-names).
  bool dot_names = false;

  bool operator==(const RunOptions&) const = default;
};

/// Whether the documents and the diff's lines of a run with `options` show the listings.
Listings ListingsOf(const RunOptions& options);

/// Runs the whole job on `platform`, the draw run in the current directory; gives the exit
/// status: 0 for a normal run, the error number when the error trap ended it, 128 + N when
/// signal N interrupted it (the caller then ends the program by that signal).
int RunNetTree(Platform& platform);

/// Runs the job as `options` ask. A draw run gives its status as above. The check, the diff
/// and the node view (driver/review.h) write their text or document to `document` and give 0
/// or 1. A document run shows nothing on the console: it writes its document to `document`
/// once the draw run is complete, so that a failure leaves `document` empty and the console
/// holds just the error line. A failure gives the error number in every mode.
int RunNetTree(Platform& platform, const RunOptions& options, ByteSink& document);

}  // namespace net_tree
