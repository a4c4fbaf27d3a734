/*
 * Builds the page by appending to one string, from a flat vector of changes that is walked once
 * for each use. The constructor of DiffPageWriter turns the added, moved and re-coded changes into
 * marks, kept by position in the new tree, so they are ready when Page writes that tree. Gone and
 * Reports then pick out their own kinds for the sections beside it. Texts from the lists go
 * through AppendHtmlText, while fixed markup is appended as it is.
 */
#include "render/diff_html.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "render/html_text.h"
#include "render/page_tree.h"
#include "tree/tree_queries.h"

namespace net_tree {

namespace {

// The line of every node of a pruned table, by its number.
std::unordered_map<std::int16_t, std::int64_t> LinesOfNodes(const NodeTable& table) {
  std::unordered_map<std::int16_t, std::int64_t> lines;
  // emplace keeps the line already stored if a number comes again.
  for (const Entry& entry : table.entries()) lines.emplace(entry.node_number, entry.line_number);
  return lines;
}

// The summary is the text form's own last line, so that the page and the text say the same.
std::string SummaryLine(const std::vector<ListChange>& changes, const ReadList& new_list,
                        const ReadList& old_list) {
  // The listings are left out because only the last line of this text is used.
  const std::string text =
      FormatDiffAsText(changes, new_list.shown_name, old_list.shown_name, Listings::kLeftOut);
  // Drops the final line break, so that rfind finds the one before the last line. If there is
  // none, npos + 1 is 0 and the whole text is the summary. The text must not be empty, or size() -
  // 1 would wrap.
  const std::string_view lines(text.data(), text.size() - 1);
  return std::string(lines.substr(lines.rfind('\n') + 1));
}

// Room for the whole page, as for the run's (see PageRoom there): every node of the new tree
// and every change is an item with its listing, a route and the name of a list.
std::size_t DiffPageRoom(const std::vector<ListChange>& changes, const ReadList& new_list,
                         const ReadList& old_list, const PageOptions& options) {
  // A name may grow when it is escaped, so each byte counts at its longest HTML form.
  const std::size_t name_bytes =
      kMaxHtmlBytesPerByte * (new_list.shown_name.size() + old_list.shown_name.size());
  const std::size_t item = kMaxItemMarkupBytes + kMaxListingPageBytes + kMaxRouteBytes + name_bytes;
  // The names count once for the summary and again in each item, since a report line begins with
  // its list's name. A new tree of 5 nodes with 6 changes reserves room for 11 items.
  return PageFrameBytes(options) + name_bytes +
         (new_list.tree.nodes().size() + changes.size()) * item;
}

// Writes one page. It holds its arguments by reference, so they must outlive it, and Page may be
// called only once, since it moves the text out.
class DiffPageWriter {
 public:
  DiffPageWriter(const std::vector<ListChange>& changes, const ReadList& new_list,
                 const ReadList& old_list, const PageOptions& options)
      : changes_(changes),
        new_list_(new_list),
        old_list_(old_list),
        options_(options),
        marks_(new_list.tree.nodes().size()) {
    // Without listings the vector stays empty, and AppendTreeSection is handed it that way.
    if (options.with_listing) {
      listings_ = TreeListings(new_list.tree, LinesOfNodes(new_list.table), new_list.line_texts);
    }
    for (const ListChange& change : changes) MarkInTree(change);
  }

  std::string Page() {
    const std::size_t room = DiffPageRoom(changes_, new_list_, old_list_, options_);
    html_.reserve(room);
    BeginPage(html_, options_);
    html_ += "<p class=\"summary\">";
    AppendHtmlText(html_, SummaryLine(changes_, new_list_, old_list_));
    html_ += "</p>\n";
    Legend();
    html_ += "<div class=\"beside\">\n";
    AppendTreeSection(html_, {new_list_.tree, listings_, marks_});
    html_ += "<div class=\"changes\">\n";
    Gone();
    Reports(ChangeKind::kNewReport, "new-reports", "New reports", new_list_, "reports", "report-");
    Reports(ChangeKind::kResolved, "resolved-reports", "Resolved reports", old_list_, "resolved",
            "resolved-");
    html_ += "</div>\n</div>\n";
    EndPage(html_, options_);
    // The bound only spares reallocations: where assert is compiled out, a longer page still makes
    // the string grow.
    assert(html_.size() <= room && "the page outgrew its room");
    // A member is not moved by a plain return; without std::move the whole page would be copied.
    return std::move(html_);
  }

 private:
  // Files a change under its node's position in the new tree, with what it was before. An added
  // node has no earlier state, so its `was` stays empty.
  void MarkInTree(const ListChange& change) {
    std::string was;
    switch (change.kind) {
      case ChangeKind::kAdded:
        break;
      case ChangeKind::kMoved:
        was = "was " + RouteText(change.old_route, false);
        break;
      case ChangeKind::kRecoded:
        was = "was " + std::string(change.old_modem_code);
        break;
      // These kinds are listed beside the tree and leave no mark in it.
      case ChangeKind::kGone:
      case ChangeKind::kNewReport:
      case ChangeKind::kResolved:
        return;
    }
    const std::optional<std::size_t> place = PlaceInTree(new_list_.tree, change.node_number);
    // A number that has no place in the new tree is passed over. A node collects its marks in the
    // order of the changes.
    if (place) marks_[*place].push_back({change.kind, std::move(was)});
  }

  void Legend() {
    html_ += "<ul class=\"marks\" aria-label=\"The marks\">\n";
    for (const auto& [kind, words] :
         {std::pair{ChangeKind::kAdded, "in the new tree only"},
          std::pair{ChangeKind::kMoved, "below another server, its old route after it"},
          std::pair{ChangeKind::kRecoded, "another modem code, the old one after it"},
          std::pair{ChangeKind::kGone, "in the old tree only, listed beside the tree"}}) {
      html_ += "<li><span class=\"change ";
      html_ += ChangeName(kind);
      html_ += "\">";
      html_ += MarkWords(kind);
      html_ += "</span> ";
      html_ += words;
      html_ += "</li>\n";
    }
    html_ += "</ul>\n";
  }

  // Adds the listing with its leading space, or nothing at all, so that no gap is left. `line`
  // must be a line number of this same `list`, as the two lists number their lines separately.
  void AppendListing(const ReadList& list, std::int64_t line) {
    if (!options_.with_listing) return;
    const std::string listing = LineListing(list.line_texts, line);
    if (listing.empty()) return;
    html_ += " <span class=\"listing\">";
    AppendHtmlText(html_, listing);
    html_ += "</span>";
  }

  void Gone() {
    // A gone node is shown as the old list had it, so its line is looked up in the old table; if
    // the number is not there, the item has no listing.
    const std::unordered_map<std::int16_t, std::int64_t> old_lines = LinesOfNodes(old_list_.table);
    html_ += "<section id=\"gone\">\n<h2>Gone from the tree</h2>\n";
    std::size_t count = 0;
    for (const ListChange& change : changes_) {
      if (change.kind != ChangeKind::kGone) continue;
      // The first match opens the list, and the count decides at the end whether to close it or to
      // write "None.", so no empty list is written.
      if (count++ == 0) html_ += "<ol class=\"gone-nodes\">\n";
      const std::string number = std::to_string(change.node_number);
      html_ += "<li data-node=\"" + number + "\"><span class=\"change gone\">";
      html_ += MarkWords(ChangeKind::kGone);
      html_ += "</span> <span class=\"number\">" + number + "</span> <span class=\"modem\">";
      AppendHtmlText(html_, change.old_modem_code);
      html_ += "</span>";
      if (const auto line = old_lines.find(change.node_number); line != old_lines.end()) {
        AppendListing(old_list_, line->second);
      }
      html_ += " <span class=\"was\">was ";
      AppendHtmlText(html_, RouteText(change.old_route, false));
      html_ += "</span></li>\n";
    }
    html_ += count == 0 ? "<p>None.</p>\n" : "</ol>\n";
    html_ += "</section>\n";
  }

  // The reports of one kind of change, each where it stands in `list`.
  void Reports(ChangeKind kind, std::string_view id, std::string_view heading, const ReadList& list,
               std::string_view list_class, std::string_view item_id) {
    html_ += "<section id=\"" + std::string(id) + "\">\n<h2>" + std::string(heading) + "</h2>\n";
    std::size_t count = 0;
    for (const ListChange& change : changes_) {
      if (change.kind != kind) continue;
      if (count++ == 0) html_ += "<ol class=\"" + std::string(list_class) + "\">\n";
      html_ += "<li id=\"" + std::string(item_id) + std::to_string(change.report.line_number) +
               "\" data-node=\"" + std::to_string(change.node_number) +
               "\"><span class=\"report\">";
      // Escaped as a whole, since the name may hold markup characters and the report line has its
      // own, as in "<Error>". The reader sees the line of the file, while the id and the listing
      // go by line_number.
      AppendHtmlText(html_, list.shown_name + ":" + std::to_string(change.report.file_line) + ": " +
                                ReportLine(change.report));
      html_ += "</span>";
      AppendListing(list, change.report.line_number);
      html_ += "</li>\n";
    }
    html_ += count == 0 ? "<p>None.</p>\n" : "</ol>\n";
    html_ += "</section>\n";
  }

  const std::vector<ListChange>& changes_;
  const ReadList& new_list_;
  const ReadList& old_list_;
  const PageOptions& options_;
  // The listing and the marks of each node of the new tree, by its position.
  std::vector<std::string> listings_;
  std::vector<std::vector<TreeMark>> marks_;
  std::string html_;
};

}  // namespace

// The writer lives only within this expression, so the references it holds stay valid.
std::string FormatDiffAsHtml(const std::vector<ListChange>& changes, const ReadList& new_list,
                             const ReadList& old_list, const PageOptions& options) {
  return DiffPageWriter(changes, new_list, old_list, options).Page();
}

}  // namespace net_tree
