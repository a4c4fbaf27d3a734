// The formats of the document that a run can write in place of the console picture, and that
// the reviews can write in place of their text: one table that the option parser, the help
// text, the run and the reviews all read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "review/list_check.h"
#include "review/list_diff.h"
#include "review/node_lookup.h"
#include "routes/read_list.h"

namespace net_tree {

struct RunOptions;

/// What the diff's document is made of: the changes from the old list to the new one, and the
/// two lists as read.
struct ComparedLists {
  const std::vector<ListChange>& changes;
  std::string_view new_name;
  std::string_view old_name;
  const ReadList& new_list;
  const ReadList& old_list;
};

/// What the node view's document is made of: the node's standing and the lines it shows.
struct LookedUpNode {
  const NodeStanding& standing;
  const ListedLines& lines;
  const std::string& list_name;
};

struct DocumentFormat {
  /// The value of --format that chooses it.
  std::string_view name;
  /// What it is, for --help: lines of at most 56 characters, "\n" between them.
  std::string_view help;
  /// The document of a complete draw run, made of its list with the reports and lines kept, in
  /// UTF-8, as the options of the run (with_listing, among others) ask.
  std::string (*make)(const ReadList& run, const RunOptions& options);
  /// What it makes of the reviews that take it, for --help after their options: "their
  /// result as one JSON document". Empty where no review takes it.
  std::string_view review_help;
  /// The document of --check, --diff and --node, in UTF-8, as the options ask; each null where
  /// that review does not take the format.
  std::string (*check)(const ReadList& list, const RunOptions& options);
  /// The document of --check --diff=OLD: the check with the reports that OLD does not make
  /// marked; null where the format has no place for the marks.
  std::string (*check_against_old)(const ReadList& list, const NewReports& news,
                                   const RunOptions& options);
  std::string (*diff)(const ComparedLists& lists, const RunOptions& options);
  std::string (*node)(const LookedUpNode& node, const RunOptions& options);
};

/// Every format, in the order --help lists them.
std::span<const DocumentFormat> DocumentFormats();

/// The format of that name; null for none.
const DocumentFormat* DocumentFormatNamed(std::string_view name);

/// The names of every format, `separator` between them: "json|dot", "json or dot".
std::string DocumentFormatNames(std::string_view separator);

}  // namespace net_tree
