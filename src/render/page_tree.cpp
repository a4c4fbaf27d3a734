/*
 * Turns a tree model into nested HTML lists, and node lines into the listings shown in them.
 * AppendTreeSection writes the heading and the tools, then a writer walks the tree from the top,
 * each node followed by its branch. Listings and marks are matched to nodes by position alone, so
 * their order must be that of tree.nodes(). Modem codes, listings and the words of a mark are
 * escaped on their way in.
 */
#include "render/page_tree.h"

#include <cstddef>
#include <optional>

#include "nodelist/listing.h"
#include "render/html_text.h"
#include "tree/tree_queries.h"

namespace net_tree {

namespace {

// Null for a place past the end, so that an empty or short span means "none" and needs no case of
// its own.
template <typename T>
const T* At(std::span<const T> values, std::size_t place) {
  return place < values.size() ? &values[place] : nullptr;
}

std::string NodeCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " node" : " nodes");
}

// Items and Item call each other, one round per level of the tree, and append to one string in
// drawing order. The writer holds only references, so the string and the tree must outlive it.
class TreeWriter {
 public:
  TreeWriter(std::string& html, const PageTree& tree) : html_(html), tree_(tree) {}

  void Items(std::optional<std::size_t> above) {
    for (const std::size_t place : tree_.tree.Below(above)) Item(place);
  }

 private:
  void Marks(const std::vector<TreeMark>& marks) {
    for (const TreeMark& mark : marks) {
      html_ += " <span class=\"change ";
      html_ += ChangeName(mark.kind);
      html_ += "\">";
      html_ += MarkWords(mark.kind);
      if (!mark.was.empty()) {
        html_ += " <span class=\"was\">";
        AppendHtmlText(html_, mark.was);
        html_ += "</span>";
      }
      html_ += "</span>";
    }
  }

  void Label(std::size_t place) {
    const TreeModelNode& node = tree_.tree.nodes()[place];
    html_ += "<span class=\"node\"><span class=\"number\">" + std::to_string(node.node_number) +
             "</span>";
    if (!node.modem_code.empty()) {
      html_ += " <span class=\"modem\">";
      AppendHtmlText(html_, node.modem_code);
      html_ += "</span>";
    }
    if (const std::string* listing = At(tree_.listings, place); listing && !listing->empty()) {
      html_ += " <span class=\"listing\">";
      AppendHtmlText(html_, *listing);
      html_ += "</span>";
    }
    if (const std::vector<TreeMark>* marks = At(tree_.marks, place)) Marks(*marks);
    html_ += "</span>";
  }

  // Writes the node and, through Items, its whole branch before it returns, so that the closing
  // tags nest.
  void Item(std::size_t place) {
    const TreeModelNode& node = tree_.tree.nodes()[place];
    const std::string number = std::to_string(node.node_number);
    html_ += "<li id=\"node-" + number + "\" data-node=\"" + number + "\"";
    if (const std::vector<TreeMark>* marks = At(tree_.marks, place); marks && !marks->empty()) {
      html_ += " data-change=\"";
      for (const TreeMark& mark : *marks) {
        // Compares addresses, not values, to put a blank before each mark but the first. It works
        // because the loop variable is a reference into the vector; a copy would have an address
        // of its own.
        if (&mark != &marks->front()) html_ += ' ';
        html_ += ChangeName(mark.kind);
      }
      html_ += '"';
    }
    html_ += '>';
    const std::size_t held = ServedInAll(tree_.tree, place);
    // A node that serves none is a plain item, without a fold or a count.
    if (held == 0) {
      Label(place);
      html_ += "</li>\n";
      return;
    }
    html_ += "<details open><summary>";
    Label(place);
    html_ += " <span class=\"held\">" + NodeCount(held) + "</span></summary>\n<ul>\n";
    Items(place);
    html_ += "</ul>\n</details></li>\n";
  }

  std::string& html_;
  const PageTree& tree_;
};

}  // namespace

std::string LineListing(std::span<const std::string> line_texts, std::int64_t line) {
  if (line < 1 || static_cast<std::size_t>(line) > line_texts.size()) return {};
  return ListingOf(line_texts[static_cast<std::size_t>(line - 1)]);
}

std::vector<std::string> TreeListings(
    const TreeModel& tree, const std::unordered_map<std::int16_t, std::int64_t>& line_of_node,
    std::span<const std::string> line_texts) {
  std::vector<std::string> listings;
  listings.reserve(tree.nodes().size());
  for (const TreeModelNode& node : tree.nodes()) {
    const auto line = line_of_node.find(node.node_number);
    // A node without a known line still gets an entry, an empty one; skipping it would shift the
    // listings of the nodes after it.
    listings.push_back(line == line_of_node.end() ? std::string()
                                                  : LineListing(line_texts, line->second));
  }
  return listings;
}

std::string_view MarkWords(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::kAdded:
      return "+ added";
    case ChangeKind::kGone:
      return "- gone";
    case ChangeKind::kMoved:
      return "~ moved";
    case ChangeKind::kRecoded:
      return "* re-coded";
    case ChangeKind::kNewReport:
      return "! new report";
    case ChangeKind::kResolved:
      return "= resolved";
  }
  return "";
}

void AppendTreeSection(std::string& html, const PageTree& tree) {
  const std::size_t count = tree.tree.nodes().size();
  html += "<section id=\"network\">\n<h2>The tree: " + NodeCount(count) +
          "</h2>\n"
          "<div class=\"tools\" hidden>\n"
          "<label for=\"search\">Node number or text</label>\n"
          "<input id=\"search\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\">\n"
          "<button type=\"button\" id=\"find\">Find</button>\n"
          "<button type=\"button\" id=\"fold-all\">Fold all</button>\n"
          "<button type=\"button\" id=\"unfold-all\">Unfold all</button>\n"
          "<p id=\"status\" role=\"status\"></p>\n"
          "<ol id=\"matches\"></ol>\n"
          "</div>\n";
  // The section is closed here too, as the early return skips the end below.
  if (count == 0) {
    html += "<p>No node is in the tree.</p>\n</section>\n";
    return;
  }
  html += "<ul class=\"tree\" aria-label=\"The tree of the network\">\n";
  TreeWriter(html, tree).Items(std::nullopt);
  html += "</ul>\n</section>\n";
}

}  // namespace net_tree
