#include "render/run_html.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "nodelist/modem.h"
#include "render/html_text.h"
#include "render/page_tree.h"
#include "tree/tree_queries.h"

namespace net_tree {

namespace {

// The nodes that serve the most are named up to this many.
constexpr std::size_t kBusiestServersShown = 3;

// Columns 6-59 of a node line hold its listing; the node number stands before them.
constexpr std::size_t kListingStart = 5;
constexpr std::size_t kListingEnd = 59;

std::string_view LineText(std::span<const std::string> line_texts, std::int64_t line) {
  if (line < 1 || static_cast<std::size_t>(line) > line_texts.size()) return {};
  return line_texts[static_cast<std::size_t>(line - 1)];
}

// A node line without its listing: its node number, a blank, and what follows column 59.
std::string WithoutListing(std::string_view line) {
  if (line.size() <= kListingStart) return std::string(line);
  std::string shown(line.substr(0, kListingStart));
  if (line.size() > kListingEnd) {
    shown += ' ';
    shown += line.substr(kListingEnd);
  }
  return shown;
}

// The anchor of a drawn node: "node-12", "node--3".
std::string NodeId(std::int16_t node_number) { return "node-" + std::to_string(node_number); }

std::string LineId(std::int64_t line) { return "line-" + std::to_string(line); }

std::string NodeLink(std::int16_t node_number) {
  return "<a href=\"#" + NodeId(node_number) + "\">" + std::to_string(node_number) + "</a>";
}

// Room for the whole page, so that its text never grows by a copy of itself, which at the
// largest lists is more than the memory a document may take: every node line is an item of
// the node list and one of the tree or of the reports, with its listing.
std::size_t PageRoom(const RunRecord& run, std::span<const std::string> line_texts,
                     const PageOptions& options, const NewReports* news) {
  std::size_t room = PageFrameBytes(options);
  if (news != nullptr) room += kMaxItemMarkupBytes + kMaxHtmlBytesPerByte * news->old_name.size();
  for (const std::string& line : line_texts) {
    room += kMaxItemMarkupBytes + kMaxHtmlBytesPerByte * line.size();
  }
  return room + run.node_lines.size() * (kMaxItemMarkupBytes + kMaxListingPageBytes);
}

class PageWriter {
 public:
  PageWriter(const RunRecord& run, std::span<const std::string> line_texts,
             const PageOptions& options, const NewReports* news)
      : run_(run), line_texts_(line_texts), options_(options), news_(news) {
    for (const NodeLineRecord& record : run.node_lines) {
      if (!record.report) line_of_drawn_node_[record.node_number] = record.line;
    }
    if (options.with_listing) {
      listings_ = TreeListings(run.tree, line_of_drawn_node_, line_texts);
    }
  }

  std::string Page() {
    const std::size_t room = PageRoom(run_, line_texts_, options_, news_);
    html_.reserve(room);
    BeginPage(html_, options_);
    html_ += "<div class=\"overview\">\n";
    Figures();
    ModemLegend();
    html_ += "</div>\n";
    Reports();
    AppendTreeSection(html_, {run_.tree, listings_});
    NodeList();
    EndPage(html_, options_);
    assert(html_.size() <= room && "the page outgrew its room");
    return std::move(html_);
  }

 private:
  bool IsDrawn(std::int16_t node_number) const {
    return PlaceInTree(run_.tree, node_number).has_value();
  }

  std::string_view ListingAt(std::size_t place) const {
    return place < listings_.size() ? std::string_view(listings_[place]) : std::string_view();
  }

  void AppendListing(std::string_view listing) {
    if (listing.empty()) return;
    html_ += " <span class=\"listing\">";
    AppendHtmlText(html_, listing);
    html_ += "</span>";
  }

  // The first node at the deepest level, in drawing order.
  void DeepestLevel() {
    const std::vector<TreeModelNode>& nodes = run_.tree.nodes();
    const auto deepest = std::max_element(
        nodes.begin(), nodes.end(),
        [](const TreeModelNode& a, const TreeModelNode& b) { return a.level < b.level; });
    html_ += "<dt>Deepest level</dt><dd>" + std::to_string(deepest->level) + ": node " +
             NodeLink(deepest->node_number);
    AppendListing(ListingAt(static_cast<std::size_t>(deepest - nodes.begin())));
    html_ += "</dd>\n";
  }

  // The nodes that serve the most nodes directly, the first in drawing order among equals.
  void BusiestServers() {
    std::vector<std::pair<std::size_t, std::size_t>> served;  // nodes served directly, place
    for (std::size_t place = 0; place < run_.tree.nodes().size(); ++place) {
      if (const std::size_t count = ServedDirectly(run_.tree, place); count > 0) {
        served.emplace_back(count, place);
      }
    }
    std::stable_sort(served.begin(), served.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    served.resize(std::min(served.size(), kBusiestServersShown));
    html_ += "<dt>Serving the most</dt><dd><ol class=\"servers\">\n";
    for (const auto& [count, place] : served) {
      html_ += "<li>" + NodeLink(run_.tree.nodes()[place].node_number);
      AppendListing(ListingAt(place));
      html_ += ": " + std::to_string(count) + " directly, " +
               std::to_string(ServedInAll(run_.tree, place)) + " in all</li>\n";
    }
    html_ += "</ol></dd>\n";
  }

  void Figures() {
    const std::size_t reported = static_cast<std::size_t>(
        std::count_if(run_.node_lines.begin(), run_.node_lines.end(),
                      [](const NodeLineRecord& record) { return record.report.has_value(); }));
    html_ += "<section id=\"figures\">\n<h2>Figures</h2>\n<dl class=\"figures\">\n";
    html_ += "<dt>Nodes in the tree</dt><dd>" + std::to_string(run_.tree.nodes().size()) +
             "</dd>\n<dt>Node lines reported</dt><dd>" + std::to_string(reported) + "</dd>\n";
    if (news_ != nullptr) {
      html_ += "<dt>New against ";
      AppendHtmlText(html_, news_->old_name);
      html_ += "</dt><dd>" + std::to_string(news_->lines.size()) + "</dd>\n";
    }
    if (!run_.tree.nodes().empty()) {
      DeepestLevel();
      BusiestServers();
    }
    html_ += "</dl>\n</section>\n";
  }

  void ModemLegend() {
    std::unordered_map<std::string_view, std::size_t> nodes_of_code;
    for (const TreeModelNode& node : run_.tree.nodes()) ++nodes_of_code[node.modem_code];
    html_ +=
        "<section id=\"modems\">\n<h2>Modem types</h2>\n<table class=\"legend\">\n"
        "<tr><th>Code</th><th>Modem</th><th>Nodes</th></tr>\n";
    for (const ModemMeaning& entry : net_tree::ModemLegend()) {
      html_ += "<tr><td class=\"modem\">";
      AppendHtmlText(html_, entry.code);
      html_ += "</td><td>";
      AppendHtmlText(html_, entry.meaning);
      html_ +=
          "</td><td class=\"nodes\">" + std::to_string(nodes_of_code[entry.code]) + "</td></tr>\n";
    }
    html_ += "</table>\n</section>\n";
  }

  // Where the tree has room for the node of a report: the node itself for a duplicate whose
  // first line is drawn, else its server when that is drawn.
  void AppendPlaceLink(const NodeLineRecord& record) {
    const bool duplicate = record.report->kind == ReportKind::kDuplicate;
    if (duplicate && IsDrawn(record.node_number)) {
      html_ += " <a class=\"place\" href=\"#" + NodeId(record.node_number) + "\">node " +
               std::to_string(record.node_number) + " in the tree</a>";
      return;
    }
    const bool names_a_server = record.report->kind != ReportKind::kNoServer;
    if (names_a_server && IsDrawn(record.server)) {
      html_ += " <a class=\"place\" href=\"#" + NodeId(record.server) + "\">below node " +
               std::to_string(record.server) + "</a>";
    }
  }

  void Reports() {
    html_ += "<section id=\"reports\">\n<h2>Reports</h2>\n";
    std::size_t count = 0;
    for (const NodeLineRecord& record : run_.node_lines) {
      if (!record.report) continue;
      if (count++ == 0) html_ += "<ol class=\"reports\">\n";
      const bool is_new = news_ != nullptr && news_->IsNewAt(record.line);
      html_ += "<li id=\"report-" + std::to_string(record.line) + "\"" +
               (is_new ? " class=\"new\"" : "") + " data-node=\"" +
               std::to_string(record.report->node_number) + "\">";
      if (is_new) html_ += "<strong class=\"new-mark\">new:</strong> ";
      html_ += "<span class=\"report\">";
      AppendHtmlText(html_, ReportLine(*record.report));
      html_ += "</span>";
      if (options_.with_listing) AppendListing(LineListing(line_texts_, record.line));
      html_ +=
          " <a href=\"#" + LineId(record.line) + "\">line " + std::to_string(record.line) + "</a>";
      AppendPlaceLink(record);
      html_ += "</li>\n";
    }
    html_ += count == 0 ? "<p>None: every node line is in the tree.</p>\n" : "</ol>\n";
    html_ += "</section>\n";
  }

  void NodeList() {
    html_ += "<section id=\"node-list\">\n<h2>The node list</h2>\n<ol class=\"lines\">\n";
    for (const NodeLineRecord& record : run_.node_lines) {
      html_ +=
          "<li id=\"" + LineId(record.line) + "\" value=\"" + std::to_string(record.line) + "\"";
      if (record.report) html_ += " class=\"reported\"";
      html_ += "><code>";
      const std::string_view line = LineText(line_texts_, record.line);
      AppendHtmlLine(html_, options_.with_listing ? std::string(line) : WithoutListing(line));
      html_ += "</code></li>\n";
    }
    html_ += "</ol>\n</section>\n";
  }

  const RunRecord& run_;
  std::span<const std::string> line_texts_;
  const PageOptions& options_;
  // Against an older list, its name and the lines of the reports it does not make; else null.
  const NewReports* news_;
  // The line of each node that stands in the tree, by its number.
  std::unordered_map<std::int16_t, std::int64_t> line_of_drawn_node_;
  // The listing of each node of the tree, by its position; none without the listings.
  std::vector<std::string> listings_;
  std::string html_;
};

}  // namespace

std::string FormatRunAsHtml(const RunRecord& run, std::span<const std::string> line_texts,
                            const PageOptions& options, const NewReports* news) {
  return PageWriter(run, line_texts, options, news).Page();
}

}  // namespace net_tree
