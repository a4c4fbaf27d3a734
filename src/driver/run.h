// The run sequence and its error trap, in each of the modes the command line chooses.
#pragma once

#include <string>
#include <vector>

#include "driver/document_formats.h"
#include "platform/byte_sink.h"
#include "platform/platform.h"

namespace net_tree {

/// What a run makes of the node list.
enum class RunMode {
  /// The banner, the reports and the tree on the console and in "net_tree.txt".
  kDraw,
  /// The reports and a summary line on the console, or with a format the check's document in
  /// their place; no file is created, changed or deleted.
  kCheck,
  /// The draw run, with a document of the run in place of the console picture.
  kDocument,
};

struct RunOptions {
  /// Entered in turn, each from the one before, before anything else is touched.
  std::vector<std::string> directories;
  RunMode mode = RunMode::kDraw;
  /// kDocument: the document's format, one of DocumentFormats(); kCheck: null, or a format
  /// that is with_check.
  const DocumentFormat* format = nullptr;

  bool operator==(const RunOptions&) const = default;
};

/// Runs the whole job on `platform`, the draw run in the current directory; gives the exit
/// status: 0 for a normal run, the error number when the error trap ended it, 128 + N when
/// signal N interrupted it (the caller then ends the program by that signal).
int RunNetTree(Platform& platform);

/// Runs the job as `options` ask. A draw run gives its status as above. A check run gives 0
/// when nothing was reported and 1 when something was. A document run, and a check with a
/// format, show nothing on the console: they write their document to `document` once the draw
/// run (the check) is complete, so that a failure leaves `document` empty and the console holds
/// just the error line. A failure gives the error number in every mode.
int RunNetTree(Platform& platform, const RunOptions& options, ByteSink& document);

}  // namespace net_tree
