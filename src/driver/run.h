// The run sequence and its error trap, in each of the modes the command line chooses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/platform.h"

namespace net_tree {

/// What a run makes of the node list.
enum class RunMode {
  /// The banner, the reports and the tree on the console and in "net_tree.txt".
  kDraw,
  /// The reports, each after the list and its line, and a summary line on standard output;
  /// no file is created, changed or deleted.
  kCheck,
  /// The draw run, with the run as a JSON document in place of the console picture.
  kJson,
  /// The draw run, with the drawn tree as a Graphviz digraph in place of the console picture.
  kDot,
  /// The changes from another node list to this one; no file is written.
  kDiff,
  /// Where one node stands in the list; no file is written.
  kNode,
};

/// What the check, the diff and the node view write to standard output.
enum class ReviewFormat {
  kText,
  kJson,
  /// The tree as a Graphviz digraph (the check only).
  kDot,
};

struct RunOptions {
  /// Entered in turn, each from the one before, before anything else is touched.
  std::vector<std::string> directories;
  RunMode mode = RunMode::kDraw;
  /// kCheck, kDiff and kNode: their output.
  ReviewFormat review_format = ReviewFormat::kText;
  /// kDiff: the path of the other list, "-" for standard input.
  std::string old_list = {};
  /// kNode: the node asked about.
  std::int16_t node_number = 0;

  bool operator==(const RunOptions&) const = default;
};

/// Runs the whole job on `platform`, the draw run in the current directory; gives the exit
/// status: 0 for a normal run, the error number when the error trap ended it, 128 + N when
/// signal N interrupted it (the caller then ends the program by that signal).
int RunNetTree(Platform& platform);

/// Runs the job as `options` ask. A draw run gives its status as above. The check, the diff
/// and the node view (driver/review.h) write their text or document to `document` and give 0
/// or 1. The JSON and DOT runs show nothing on
/// the console: they write their document to `document` once the draw run is complete, so that
/// a failure leaves `document` empty and the console holds just the error line. A failure
/// gives the error number in every mode.
int RunNetTree(Platform& platform, const RunOptions& options, ByteSink& document);

}  // namespace net_tree
