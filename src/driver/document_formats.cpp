/*
 * Holds the table of document formats and the small writers that connect each format to the
 * renderers. The table pairs a name with one writer for each kind of run, and a null writer marks
 * a pairing that is not offered. The lookup functions below hand out pointers and spans into this
 * one constant table, so they stay valid for the whole program.
 */
#include "driver/document_formats.h"

#include <array>

#include "driver/banner.h"
#include "driver/run.h"
#include "render/check_json.h"
#include "render/diff_html.h"
#include "render/diff_json.h"
#include "render/node_json.h"
#include "render/record_run.h"
#include "render/run_html.h"
#include "render/run_json.h"
#include "render/tree_dot.h"

namespace net_tree {

namespace {

std::string JsonDocument(const ReadList& list, const RunOptions& options) {
  return FormatRunAsJson(RecordRun(kTitle, kDate, list), ListingsOf(options));
}

// The listings, when the run shows them, as the vertices' tooltips, and with --dot-names in
// their labels.
std::string DotDocument(const ReadList& list, const RunOptions& options) {
  // With the listings turned off an empty vector goes in, so the graph gets no tooltips. The
  // command line refuses --dot-names together with --no-listing, so labels with listings are not
  // asked for without any.
  return FormatTreeAsDot(list.tree,
                         options.with_listing ? TreeListings(list) : std::vector<std::string>(),
                         options.dot_names ? DotLabels::kWithListing : DotLabels::kNumberAndCode);
}

// What heads a page of `list`: the keeper's title, or the system's own.
PageOptions PageOptionsOf(const ReadList& list, const RunOptions& options) {
  // The title is viewed in place and not copied, so `options` has to outlive the use of that view.
  return {options.title.empty() ? kTitle : std::string_view(options.title), kTitle,
          list.modified_seconds, options.with_listing};
}

// The page of a draw run, and of a check, which reads its list as the run does.
std::string HtmlDocument(const ReadList& list, const RunOptions& options) {
  return FormatRunAsHtml(RecordRun(kTitle, kDate, list), list.line_texts,
                         PageOptionsOf(list, options));
}

std::string JsonCheck(const ReadList& list, const RunOptions& options) {
  return FormatCheckAsJson(list, ListingsOf(options));
}

std::string JsonCheckAgainstOld(const ReadList& list, const NewReports& news,
                                const RunOptions& options) {
  // The extra pointer is what sets this apart from JsonCheck: it passes the new reports on to the
  // same formatter.
  return FormatCheckAsJson(list, ListingsOf(options), &news);
}

std::string HtmlCheckAgainstOld(const ReadList& list, const NewReports& news,
                                const RunOptions& options) {
  return FormatRunAsHtml(RecordRun(kTitle, kDate, list), list.line_texts,
                         PageOptionsOf(list, options), &news);
}

std::string JsonDiff(const ComparedLists& lists, const RunOptions& options) {
  return FormatDiffAsJson(lists.changes, lists.new_name, lists.old_name, ListingsOf(options));
}

std::string HtmlDiff(const ComparedLists& lists, const RunOptions& options) {
  // Changes, new list, old list, in that order; the page's date and heading come from the new
  // list.
  return FormatDiffAsHtml(lists.changes, lists.new_list, lists.old_list,
                          PageOptionsOf(lists.new_list, options));
}

std::string JsonNode(const LookedUpNode& node, const RunOptions& options) {
  return FormatNodeAsJson(node.standing, node.lines, node.list_name, ListingsOf(options));
}

// Filled by position, with the last four writers for a check, a check against an old list, a diff
// and a node. A null there makes the command line refuse the pairing, as with html for --node. The
// order of the rows is the order in which the names are listed to the user.
constexpr std::array<DocumentFormat, 3> kFormats = {{
    {"json",
     "run as usual, net_tree.txt included, but write the run\n"
     "as one JSON document to standard output in place of the\n"
     "console picture",
     JsonDocument, "their result as one JSON document", JsonCheck, JsonCheckAgainstOld, JsonDiff,
     JsonNode},
    {"dot", "the same, with the tree as a Graphviz digraph", DotDocument, "the tree of the list",
     DotDocument, nullptr, nullptr, nullptr},
    {"html",
     "the same, with the network as one HTML page to search\n"
     "and fold",
     HtmlDocument, "their page and no file", HtmlDocument, HtmlCheckAgainstOld, HtmlDiff, nullptr},
}};

}  // namespace

std::span<const DocumentFormat> DocumentFormats() { return kFormats; }

const DocumentFormat* DocumentFormatNamed(std::string_view name) {
  // Only an exact match counts: "JSON", "j" and an empty name all give null.
  for (const DocumentFormat& format : kFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

std::string DocumentFormatNames(std::string_view separator) {
  std::string names;
  for (const DocumentFormat& format : kFormats) {
    // Puts the separator between names only, so " or " gives "json or dot or html".
    if (!names.empty()) names += separator;
    names += format.name;
  }
  return names;
}

}  // namespace net_tree
