#include "render/run_html.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/html_page_assets.h"
#include "text/cp437.h"

namespace net_tree {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool IsControlCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

// Markup-safe in text and in quoted attribute values alike. The escapes and the replacement
// go into the UTF-8 text, whose bytes below 0x80 are the CP437 text's own.
void AppendEscaped(std::string& html, std::string_view cp437) {
  for (const char c : Cp437ToUtf8(cp437)) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        // A control character is no text the page could show.
        if (IsControlCharacter(c)) {
          html += kReplacementCharacter;
        } else {
          html += c;
        }
    }
  }
}

std::string_view LineText(std::span<const std::string> line_texts, std::int64_t line) {
  if (line < 1 || static_cast<std::size_t>(line) > line_texts.size()) return {};
  return line_texts[static_cast<std::size_t>(line - 1)];
}

// The anchor of a drawn node: "node-12", "node--3".
std::string NodeId(std::int16_t node_number) { return "node-" + std::to_string(node_number); }

std::string LineId(std::int64_t line) { return "line-" + std::to_string(line); }

class PageWriter {
 public:
  PageWriter(const RunRecord& run, std::span<const std::string> line_texts)
      : run_(run), line_texts_(line_texts), below_(run.tree.nodes().size()) {
    const std::vector<TreeModelNode>& nodes = run.tree.nodes();
    for (std::size_t index = 0; index < nodes.size(); ++index) {
      drawn_.insert(nodes[index].node_number);
      if (nodes[index].above) {
        below_[*nodes[index].above].push_back(index);
      } else {
        top_.push_back(index);
      }
    }
    for (const NodeLineRecord& record : run.node_lines) {
      if (!record.report) line_of_drawn_node_[record.node_number] = record.line;
    }
  }

  std::string Page() {
    Head();
    html_ += "<body>\n<header>\n<h1>";
    AppendEscaped(html_, run_.title);
    html_ += "</h1>\n<p class=\"date\">";
    AppendEscaped(html_, run_.date);
    html_ += "</p>\n</header>\n<main>\n";
    Reports();
    Tree();
    NodeList();
    html_ += "</main>\n<script>\n";
    html_ += kHtmlPageScript;
    html_ += "</script>\n</body>\n</html>\n";
    return std::move(html_);
  }

 private:
  void Head() {
    html_ +=
        "<!DOCTYPE html>\n"
        "<html lang=\"en\">\n"
        "<head>\n"
        "<meta charset=\"utf-8\">\n"
        // Nothing but the page itself: no file, host, font or image is ever fetched.
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'; script-src 'unsafe-inline'; base-uri 'none'; "
        "form-action 'none'\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>";
    AppendEscaped(html_, run_.title);
    html_ += "</title>\n<style>\n";
    html_ += kHtmlPageStyle;
    html_ += "</style>\n</head>\n";
  }

  bool IsDrawn(std::int16_t node_number) const { return drawn_.contains(node_number); }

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
      html_ += "<li id=\"report-" + std::to_string(record.line) + "\" data-node=\"" +
               std::to_string(record.report->node_number) + "\"><span class=\"report\">";
      AppendEscaped(html_, ReportLine(*record.report));
      html_ += "</span> <a href=\"#" + LineId(record.line) + "\">line " +
               std::to_string(record.line) + "</a>";
      AppendPlaceLink(record);
      html_ += "</li>\n";
    }
    html_ += count == 0 ? "<p>None: every node line is in the tree.</p>\n" : "</ol>\n";
    html_ += "</section>\n";
  }

  void TreeItem(std::size_t index) {
    const TreeModelNode& node = run_.tree.nodes()[index];
    html_ += "<li role=\"treeitem\" id=\"" + NodeId(node.node_number) + "\" data-node=\"" +
             std::to_string(node.node_number) + "\"";
    if (!below_[index].empty()) html_ += " aria-expanded=\"true\"";
    html_ += "><span class=\"node\"";
    if (const auto line = line_of_drawn_node_.find(node.node_number);
        line != line_of_drawn_node_.end()) {
      html_ += " title=\"";
      AppendEscaped(html_, LineText(line_texts_, line->second));
      html_ += '"';
    }
    html_ += "><span class=\"number\">" + std::to_string(node.node_number) + "</span>";
    if (!node.modem_code.empty()) {
      html_ += " <span class=\"modem\">";
      AppendEscaped(html_, node.modem_code);
      html_ += "</span>";
    }
    html_ += "</span>";
    if (!below_[index].empty()) {
      html_ += "\n<ul role=\"group\">\n";
      for (const std::size_t child : below_[index]) TreeItem(child);
      html_ += "</ul>\n";
    }
    html_ += "</li>\n";
  }

  void Tree() {
    const std::size_t count = run_.tree.nodes().size();
    html_ += "<section id=\"network\">\n<h2>The tree: " + std::to_string(count) +
             (count == 1 ? " node" : " nodes") +
             "</h2>\n"
             "<div class=\"tools\" hidden>\n"
             "<label for=\"search\">Node number</label>\n"
             "<input id=\"search\" type=\"search\" inputmode=\"numeric\" autocomplete=\"off\">\n"
             "<button type=\"button\" id=\"find\">Find</button>\n"
             "<button type=\"button\" id=\"fold-all\">Fold all</button>\n"
             "<button type=\"button\" id=\"unfold-all\">Unfold all</button>\n"
             "<p id=\"status\" role=\"status\"></p>\n"
             "</div>\n";
    if (count == 0) {
      html_ += "<p>No node is in the tree.</p>\n</section>\n";
      return;
    }
    html_ += "<ul role=\"tree\" class=\"tree\" aria-label=\"The tree of the network\">\n";
    for (const std::size_t index : top_) TreeItem(index);
    html_ += "</ul>\n</section>\n";
  }

  void NodeList() {
    html_ += "<section id=\"node-list\">\n<h2>The node list</h2>\n<ol class=\"lines\">\n";
    for (const NodeLineRecord& record : run_.node_lines) {
      html_ +=
          "<li id=\"" + LineId(record.line) + "\" value=\"" + std::to_string(record.line) + "\"";
      if (record.report) html_ += " class=\"reported\"";
      html_ += "><code>";
      AppendEscaped(html_, LineText(line_texts_, record.line));
      html_ += "</code></li>\n";
    }
    html_ += "</ol>\n</section>\n";
  }

  const RunRecord& run_;
  std::span<const std::string> line_texts_;
  // The positions in the tree's nodes of the nodes directly below each one, and at level 1.
  std::vector<std::vector<std::size_t>> below_;
  std::vector<std::size_t> top_;
  std::unordered_set<std::int16_t> drawn_;
  // The line of each node that stands in the tree, by its number.
  std::unordered_map<std::int16_t, std::int64_t> line_of_drawn_node_;
  std::string html_;
};

}  // namespace

std::string FormatRunAsHtml(const RunRecord& run, std::span<const std::string> line_texts) {
  return PageWriter(run, line_texts).Page();
}

}  // namespace net_tree
