#include "render/run_html.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tree/test_trees.h"

namespace net_tree {
namespace {

// Six node lines: four in the tree (1 with 2 and 5 below it, -3 below 2), a duplicate of 2,
// and node 77 behind the unknown server 999.
RunRecord SmallRun() {
  RunRecord run;
  run.title = "Harbour <Net> & \"Tree\"";
  run.date = "16th February 1992";
  run.node_lines = {
      {1, 1, 0, "{D}", 1, std::nullopt},
      {2, 2, 1, "{H}", 2, std::nullopt},
      {3, 2, 1, "{V}", 0, NodeReport{ReportKind::kDuplicate, 2, 0, 0, 3}},
      {4, 77, 999, "{?}", 0, NodeReport{ReportKind::kUnknownServer, 77, 77, 999, 4}},
      {5, -3, 2, "{2}", 3, std::nullopt},
      {6, 5, 1, "{C}", 2, std::nullopt},
  };
  run.tree = TreeOf({{1, "{D}", -1}, {2, "{H}", 0}, {-3, "{2}", 1}, {5, "{C}", 0}});
  return run;
}

const std::vector<std::string> kSmallRunLines = {
    "    1 Harbour",  "    2 <script>alert('x')</script>",    "    2 Copy & \"paste\"",
    "   77 Old Mill", "   -3 Caf\x82 \xC4\xC4 \x01tab\there", "    5 Marlow",
};

// The part of `page` from the first `from` up to the end of the first `to` after it.
std::string_view Part(std::string_view page, std::string_view from, std::string_view to) {
  const std::size_t start = page.find(from);
  if (start == std::string_view::npos) return {};
  const std::size_t end = page.find(to, start);
  if (end == std::string_view::npos) return {};
  return page.substr(start, end + to.size() - start);
}

std::size_t Occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST(HtmlRun, TreeIsNestedOpenListsInDrawingOrder) {
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines);
  EXPECT_EQ(Part(page, "<ul role=\"tree\"", "</section>"),
            "<ul role=\"tree\" class=\"tree\" aria-label=\"The tree of the network\">\n"
            "<li role=\"treeitem\" id=\"node-1\" data-node=\"1\" aria-expanded=\"true\">"
            "<span class=\"node\" title=\"    1 Harbour\"><span class=\"number\">1</span> "
            "<span class=\"modem\">{D}</span></span>\n"
            "<ul role=\"group\">\n"
            "<li role=\"treeitem\" id=\"node-2\" data-node=\"2\" aria-expanded=\"true\">"
            "<span class=\"node\" title=\"    2 &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;\">"
            "<span class=\"number\">2</span> <span class=\"modem\">{H}</span></span>\n"
            "<ul role=\"group\">\n"
            "<li role=\"treeitem\" id=\"node--3\" data-node=\"-3\">"
            "<span class=\"node\" title=\"   -3 Café ── \xEF\xBF\xBDtab\there\">"
            "<span class=\"number\">-3</span> <span class=\"modem\">{2}</span></span></li>\n"
            "</ul>\n"
            "</li>\n"
            "<li role=\"treeitem\" id=\"node-5\" data-node=\"5\">"
            "<span class=\"node\" title=\"    5 Marlow\"><span class=\"number\">5</span> "
            "<span class=\"modem\">{C}</span></span></li>\n"
            "</ul>\n"
            "</li>\n"
            "</ul>\n"
            "</section>");
  EXPECT_NE(page.find("<h2>The tree: 4 nodes</h2>"), std::string::npos);
}

// Each report links to its line; the duplicate to its node, the other one to no place, since
// its server is not drawn.
TEST(HtmlRun, ReportsLinkToTheirLinesAndPlaces) {
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines);
  EXPECT_EQ(Part(page, "<ol class=\"reports\">", "</ol>"),
            "<ol class=\"reports\">\n"
            "<li id=\"report-3\" data-node=\"2\"><span class=\"report\">&lt;Error&gt; Node    2: "
            "Duplicated in the BBSLIST</span> <a href=\"#line-3\">line 3</a> "
            "<a class=\"place\" href=\"#node-2\">node 2 in the tree</a></li>\n"
            "<li id=\"report-4\" data-node=\"77\"><span class=\"report\">&lt;Error&gt; Node   "
            "77: Invalid connect between node   77 and unknown node  999</span> "
            "<a href=\"#line-4\">line 4</a></li>\n"
            "</ol>");
}

TEST(HtmlRun, ServerInTheTreeIsThePlaceOfAReportedNode) {
  RunRecord run = SmallRun();
  run.node_lines[3].server = 5;
  run.node_lines[3].report = NodeReport{ReportKind::kCircular, 77, 0, 78, 4};
  const std::string page = FormatRunAsHtml(run, kSmallRunLines);
  EXPECT_NE(page.find("<a href=\"#line-4\">line 4</a> "
                      "<a class=\"place\" href=\"#node-5\">below node 5</a></li>"),
            std::string::npos);
}

TEST(HtmlRun, NodeListHasEveryLineEscaped) {
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines);
  EXPECT_EQ(Part(page, "<ol class=\"lines\">", "</ol>"),
            "<ol class=\"lines\">\n"
            "<li id=\"line-1\" value=\"1\"><code>    1 Harbour</code></li>\n"
            "<li id=\"line-2\" value=\"2\"><code>    2 &lt;script&gt;alert(&#39;x&#39;)"
            "&lt;/script&gt;</code></li>\n"
            "<li id=\"line-3\" value=\"3\" class=\"reported\"><code>    2 Copy &amp; "
            "&quot;paste&quot;</code></li>\n"
            "<li id=\"line-4\" value=\"4\" class=\"reported\"><code>   77 Old Mill</code></li>\n"
            "<li id=\"line-5\" value=\"5\"><code>   -3 Café ── \xEF\xBF\xBDtab\there</code></li>\n"
            "<li id=\"line-6\" value=\"6\"><code>    5 Marlow</code></li>\n"
            "</ol>");
}

// Nothing from the list becomes markup: one script element, the page's own, and the title
// escaped wherever it stands.
TEST(HtmlRun, PageHoldsOnlyItsOwnMarkup) {
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines);
  EXPECT_TRUE(
      page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                       "<meta charset=\"utf-8\">\n"));
  EXPECT_TRUE(page.ends_with("</script>\n</body>\n</html>\n"));
  EXPECT_EQ(Occurrences(page, "<script"), 1u);
  EXPECT_EQ(Occurrences(page, "</script>"), 1u);
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                      "'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; "
                      "base-uri 'none'; form-action 'none'\">"),
            std::string::npos);
  EXPECT_EQ(Occurrences(page, "Harbour &lt;Net&gt; &amp; &quot;Tree&quot;"), 2u);
  EXPECT_EQ(Occurrences(page, "Harbour <Net>"), 0u);
  EXPECT_NE(page.find("<p class=\"date\">16th February 1992</p>"), std::string::npos);
  EXPECT_EQ(Occurrences(page, "src="), 0u);
  EXPECT_EQ(Occurrences(page, "<link"), 0u);
}

// A line the texts lack shows empty; a node that no line holds has no title.
TEST(HtmlRun, MissingTextsAndLinesShowNothing) {
  RunRecord run = SmallRun();
  run.node_lines.pop_back();
  const std::string page = FormatRunAsHtml(run, std::vector<std::string>(2, "x"));
  EXPECT_NE(page.find("<li id=\"line-5\" value=\"5\"><code></code></li>"), std::string::npos);
  EXPECT_NE(page.find("<li role=\"treeitem\" id=\"node-5\" data-node=\"5\"><span "
                      "class=\"node\"><span class=\"number\">5</span>"),
            std::string::npos);
}

TEST(HtmlRun, EmptyTreeAndNoReports) {
  RunRecord run;
  run.title = "T";
  const std::string page = FormatRunAsHtml(run, {});
  EXPECT_NE(page.find("<h2>The tree: 0 nodes</h2>"), std::string::npos);
  EXPECT_NE(page.find("<p>No node is in the tree.</p>"), std::string::npos);
  EXPECT_NE(page.find("<p>None: every node line is in the tree.</p>"), std::string::npos);
  EXPECT_EQ(Occurrences(page, "<ul role=\"tree\""), 0u);
}

}  // namespace
}  // namespace net_tree
