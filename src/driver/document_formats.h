// The formats of the document that a run can write in place of the console picture: one table
// that the option parser, the help text and the run all read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/node_table.h"
#include "nodelist/report.h"
#include "routes/tree_model.h"

namespace net_tree {

/// What a document is made of: a complete draw run's or check's reports, its pruned node table
/// and its tree, and the text of every node line, that of line N at N - 1 (CP437).
struct FinishedRun {
  const std::vector<KeptReport>& reports;
  const NodeTable& table;
  const TreeModel& tree;
  std::span<const std::string> line_texts;
};

struct DocumentFormat {
  /// The value of --format that chooses it.
  std::string_view name;
  /// What it is, for --help: lines of at most 56 characters, "\n" between them.
  std::string_view help;
  /// The document, in UTF-8.
  std::string (*make)(const FinishedRun& run);
  /// Whether --check takes it: the check then writes the document in place of its reports and
  /// summary.
  bool with_check;
};

/// Every format, in the order --help lists them.
std::span<const DocumentFormat> DocumentFormats();

/// The format of that name; null for none.
const DocumentFormat* DocumentFormatNamed(std::string_view name);

/// The names of every format, `separator` between them: "json|dot", "json or dot".
std::string DocumentFormatNames(std::string_view separator);

}  // namespace net_tree
