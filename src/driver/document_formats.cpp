#include "driver/document_formats.h"

#include <array>

#include "driver/banner.h"
#include "export/record_run.h"
#include "export/run_html.h"
#include "export/run_json.h"
#include "export/tree_dot.h"

namespace net_tree {

namespace {

std::string JsonDocument(const FinishedRun& run) {
  return FormatRunAsJson(RecordRun(kTitle, kDate, run.reports, run.table, run.tree));
}

std::string DotDocument(const FinishedRun& run) { return FormatTreeAsDot(run.tree); }

std::string HtmlDocument(const FinishedRun& run) {
  return FormatRunAsHtml(RecordRun(kTitle, kDate, run.reports, run.table, run.tree),
                         run.line_texts);
}

constexpr std::array<DocumentFormat, 3> kFormats = {{
    {"json",
     "run as usual, net_tree.txt included, but write the run\n"
     "as one JSON document to standard output in place of the\n"
     "console picture",
     JsonDocument, false},
    {"dot", "the same, with the tree as a Graphviz digraph", DotDocument, false},
    {"html",
     "the same, with the network as one HTML page to search\n"
     "and fold; with --check, the check's page and no file",
     HtmlDocument, true},
}};

}  // namespace

std::span<const DocumentFormat> DocumentFormats() { return kFormats; }

const DocumentFormat* DocumentFormatNamed(std::string_view name) {
  for (const DocumentFormat& format : kFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

std::string DocumentFormatNames(std::string_view separator) {
  std::string names;
  for (const DocumentFormat& format : kFormats) {
    if (!names.empty()) names += separator;
    names += format.name;
  }
  return names;
}

}  // namespace net_tree
