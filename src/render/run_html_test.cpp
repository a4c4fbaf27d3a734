#include "render/run_html.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "render/content_hash.h"
#include "tree/test_trees.h"

namespace net_tree {
namespace {

// Six node lines: four in the tree (1 with 2 and 5 below it, -3 below 2), a duplicate of 2,
// and node 77 behind the unknown server 999.
RunRecord SmallRun() {
  RunRecord run;
  run.title = "Tarrowmesh";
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

// Line 5 runs on past column 59 into its modem and server columns.
const std::vector<std::string> kSmallRunLines = {
    "    1 Harbour",
    "    2 <script>alert('x')</script>",
    "    2 Copy & \"paste\"",
    "   77 Old Mill",
    "   -3 Caf\x82 \xC4\xC4 \x01tab\there" + std::string(36, ' ') + "2400          2",
    "    5 Marlow",
};

PageOptions Options() { return {"Harbour <Net> & \"Tree\"", "Tarrowmesh", 0, true}; }

// The part of `page` from the first `from` up to the end of the first `to` after it.
std::string_view Part(std::string_view page, std::string_view from, std::string_view to) {
  const std::size_t start = page.find(from);
  if (start == std::string_view::npos) return {};
  const std::size_t end = page.find(to, start);
  if (end == std::string_view::npos) return {};
  return page.substr(start, end + to.size() - start);
}

// The text between the first `open` tag and the `close` after it.
std::string_view Between(std::string_view page, std::string_view open, std::string_view close) {
  const std::string_view part = Part(page, open, close);
  if (part.empty()) return {};
  return part.substr(open.size(), part.size() - open.size() - close.size());
}

std::size_t Occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// Every branch is an open <details> whose summary is the node and the count of its branch;
// a node without one is its label alone.
TEST(HtmlRun, TreeIsNestedOpenDetailsInDrawingOrder) {
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines, Options());
  EXPECT_EQ(Part(page, "<ul class=\"tree\"", "</section>"),
            "<ul class=\"tree\" aria-label=\"The tree of the network\">\n"
            "<li id=\"node-1\" data-node=\"1\"><details open><summary><span class=\"node\">"
            "<span class=\"number\">1</span> <span class=\"modem\">{D}</span> "
            "<span class=\"listing\">Harbour</span></span> <span class=\"held\">3 nodes</span>"
            "</summary>\n"
            "<ul>\n"
            "<li id=\"node-2\" data-node=\"2\"><details open><summary><span class=\"node\">"
            "<span class=\"number\">2</span> <span class=\"modem\">{H}</span> "
            "<span class=\"listing\">&lt;script&gt;alert('x')&lt;/script&gt;</span>"
            "</span> <span class=\"held\">1 node</span></summary>\n"
            "<ul>\n"
            "<li id=\"node--3\" data-node=\"-3\"><span class=\"node\"><span class=\"number\">-3"
            "</span> <span class=\"modem\">{2}</span> <span class=\"listing\">"
            "Café ── \u2401tab\u2409here</span></span></li>\n"
            "</ul>\n"
            "</details></li>\n"
            "<li id=\"node-5\" data-node=\"5\"><span class=\"node\"><span class=\"number\">5"
            "</span> <span class=\"modem\">{C}</span> <span class=\"listing\">Marlow</span>"
            "</span></li>\n"
            "</ul>\n"
            "</details></li>\n"
            "</ul>\n"
            "</section>");
  EXPECT_NE(page.find("<h2>The tree: 4 nodes</h2>"), std::string::npos);
  EXPECT_NE(page.find("<label for=\"search\">Node number or text</label>"), std::string::npos);
}

// Each report shows its line's listing and links to its line; the duplicate to its node, the
// other one to no place, since its server is not drawn.
TEST(HtmlRun, ReportsLinkToTheirLinesAndPlaces) {
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines, Options());
  EXPECT_EQ(Part(page, "<ol class=\"reports\">", "</ol>"),
            "<ol class=\"reports\">\n"
            "<li id=\"report-3\" data-node=\"2\"><span class=\"report\">&lt;Error&gt; Node    2: "
            "Duplicated in the BBSLIST</span> <span class=\"listing\">Copy &amp; \"paste\"</span>"
            " <a href=\"#line-3\">line 3</a> "
            "<a class=\"place\" href=\"#node-2\">node 2 in the tree</a></li>\n"
            "<li id=\"report-4\" data-node=\"77\"><span class=\"report\">&lt;Error&gt; Node   "
            "77: Invalid connect between node   77 and unknown node  999</span> "
            "<span class=\"listing\">Old Mill</span> <a href=\"#line-4\">line 4</a></li>\n"
            "</ol>");
}

// Against an older list, the figures count its new reports and only those are marked; the
// older list's name is text like any other.
TEST(HtmlRun, CheckAgainstAnOlderListMarksTheNewReports) {
  const NewReports news{"old <&>.net", {4}};
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines, Options(), &news);
  EXPECT_NE(page.find("<dt>New against old &lt;&amp;&gt;.net</dt><dd>1</dd>"), std::string::npos);
  EXPECT_NE(page.find("<li id=\"report-3\" data-node=\"2\"><span class=\"report\">"),
            std::string::npos);
  EXPECT_NE(page.find("<li id=\"report-4\" class=\"new\" data-node=\"77\"><strong "
                      "class=\"new-mark\">new:</strong> <span class=\"report\">"),
            std::string::npos);
  EXPECT_EQ(Occurrences(page, "new:</strong>"), 1u);
  const std::string plain = FormatRunAsHtml(SmallRun(), kSmallRunLines, Options());
  EXPECT_EQ(plain.find("New against"), std::string::npos);
  EXPECT_EQ(plain.find("new-mark\">"), std::string::npos);
}

TEST(HtmlRun, ServerInTheTreeIsThePlaceOfAReportedNode) {
  RunRecord run = SmallRun();
  run.node_lines[3].server = 5;
  run.node_lines[3].report = NodeReport{ReportKind::kCircular, 77, 0, 78, 4};
  const std::string page = FormatRunAsHtml(run, kSmallRunLines, Options());
  EXPECT_NE(page.find("<a href=\"#line-4\">line 4</a> "
                      "<a class=\"place\" href=\"#node-5\">below node 5</a></li>"),
            std::string::npos);
}

TEST(HtmlRun, NodeListHasEveryLineAsWrittenEscaped) {
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines, Options());
  EXPECT_EQ(Part(page, "<ol class=\"lines\">", "</ol>"),
            "<ol class=\"lines\">\n"
            "<li id=\"line-1\" value=\"1\"><code>    1 Harbour</code></li>\n"
            "<li id=\"line-2\" value=\"2\"><code>    2 &lt;script&gt;alert('x')"
            "&lt;/script&gt;</code></li>\n"
            "<li id=\"line-3\" value=\"3\" class=\"reported\"><code>    2 Copy &amp; "
            "\"paste\"</code></li>\n"
            "<li id=\"line-4\" value=\"4\" class=\"reported\"><code>   77 Old Mill</code></li>\n"
            "<li id=\"line-5\" value=\"5\"><code>   -3 Café ── \u2401tab\u2409here" +
                std::string(36, ' ') +
                "2400          2</code></li>\n"
                "<li id=\"line-6\" value=\"6\"><code>    5 Marlow</code></li>\n"
                "</ol>");
}

// Whatever columns 6-59 hold stays text: in the tree, in the reports and in the node list,
// and the page keeps one script and one style sheet, its own.
TEST(HtmlRun, HostileListingsStayText) {
  struct Case {
    std::string line;
    std::string listing;
  };
  const Case cases[] = {
      {"    1 <script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"    1 </span></li><style>*{}</style>",
       "&lt;/span&gt;&lt;/li&gt;&lt;style&gt;*{}&lt;/style&gt;"},
      {"    1 \"x\" onmouseover='y' & z", "\"x\" onmouseover='y' &amp; z"},
      {"    1 &amp; &#60; &lt;", "&amp;amp; &amp;#60; &amp;lt;"},
      {"    1 \x1B[2J\a\x7F\x0B end", "\u241B[2J\u2407\u2421\u240B end"},
      {"    1 Z\x81rich \xE9\xFF!", "Z\u00FCrich \u0398\u00A0!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RunRecord run;
    run.node_lines = {{1, 1, 0, "{D}", 1, std::nullopt},
                      {2, 7, 0, "{H}", 0, NodeReport{ReportKind::kNoServer, 7, 0, 0, 2}}};
    run.tree = TreeOf({{1, "{D}", -1}});
    const std::vector<std::string> lines = {c.line, "    7" + c.line.substr(5)};
    const std::string page = FormatRunAsHtml(run, lines, Options());
    EXPECT_NE(page.find("<span class=\"modem\">{D}</span> <span class=\"listing\">" + c.listing +
                        "</span></span></li>"),
              std::string::npos);
    EXPECT_NE(page.find("No Server listed</span> <span class=\"listing\">" + c.listing +
                        "</span> <a href=\"#line-2\">"),
              std::string::npos);
    EXPECT_NE(page.find("<code>    1 " + c.listing + "</code>"), std::string::npos);
    EXPECT_EQ(Occurrences(page, "<script"), 1u);
    EXPECT_EQ(Occurrences(page, "<style"), 1u);
    EXPECT_EQ(Occurrences(page, "<img"), 0u);
  }
}

// The policy lets in the page's own style sheet and script by the hashes of their text, byte
// for byte, and nothing else.
TEST(HtmlRun, PolicyNamesTheHashesOfTheOwnStyleAndScript) {
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines, Options());
  const std::string_view style = Between(page, "<style>", "</style>");
  const std::string_view script = Between(page, "<script>", "</script>");
  ASSERT_FALSE(style.empty());
  ASSERT_FALSE(script.empty());
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                      "'none'; style-src " +
                      Sha256Source(style) + "; script-src " + Sha256Source(script) +
                      "; base-uri 'none'; form-action 'none'\">"),
            std::string::npos);
  EXPECT_EQ(Occurrences(page, "unsafe-inline"), 0u);
  EXPECT_EQ(Occurrences(page, "src="), 0u);
  EXPECT_EQ(Occurrences(page, "<link"), 0u);
  EXPECT_EQ(Occurrences(page, " style="), 0u);
  EXPECT_TRUE(
      page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
  EXPECT_TRUE(page.ends_with("</script>\n</body>\n</html>\n"));
}

// The keeper's heading heads the page and the list's date follows it; the system names itself
// at the end. Quotes are text between tags, and references in the attribute.
TEST(HtmlRun, HeadingAndDateComeFromTheOptions) {
  PageOptions options = Options();
  options.maker = "Tarrow\"mesh\"";
  options.list_modified = 20821LL * 86400 + 42150;
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines, options);
  EXPECT_EQ(Part(page, "<header>", "</header>"),
            "<header>\n<h1>Harbour &lt;Net&gt; &amp; \"Tree\"</h1>\n"
            "<p class=\"date\">The node list of 2027-01-03 11:42 UTC</p>\n</header>");
  EXPECT_NE(page.find("<title>Harbour &lt;Net&gt; &amp; \"Tree\"</title>"), std::string::npos);
  EXPECT_NE(page.find("<meta name=\"generator\" content=\"Tarrow&quot;mesh&quot;\">"),
            std::string::npos);
  EXPECT_NE(page.find("<p class=\"made\">Made by Tarrow\"mesh\".</p>"), std::string::npos);
  EXPECT_EQ(Occurrences(page, "1992"), 0u);
  // No date, and a heading with control characters and bytes that are not UTF-8.
  options.list_modified = 0;
  options.heading = "\x1B]0;x\a Caf\xE9";
  const std::string undated = FormatRunAsHtml(SmallRun(), kSmallRunLines, options);
  EXPECT_NE(undated.find("<h1>\u241B]0;x\u2407 Caf\uFFFD</h1>\n</header>"), std::string::npos);
}

// The figures of SmallRun: 1 serves 2 and 5 directly and -3 through 2, which serves -3.
TEST(HtmlRun, FiguresAndModemCodesCountTheTree) {
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines, Options());
  EXPECT_EQ(Part(page, "<dl class=\"figures\">", "</dl>"),
            "<dl class=\"figures\">\n"
            "<dt>Nodes in the tree</dt><dd>4</dd>\n"
            "<dt>Node lines reported</dt><dd>2</dd>\n"
            "<dt>Deepest level</dt><dd>3: node <a href=\"#node--3\">-3</a> <span "
            "class=\"listing\">Café ── \u2401tab\u2409here</span></dd>\n"
            "<dt>Serving the most</dt><dd><ol class=\"servers\">\n"
            "<li><a href=\"#node-1\">1</a> <span class=\"listing\">Harbour</span>: 2 directly, 3 "
            "in all</li>\n"
            "<li><a href=\"#node-2\">2</a> <span class=\"listing\">&lt;script&gt;alert('x')&lt;/"
            "script&gt;</span>: 1 directly, 1 in all</li>\n"
            "</ol></dd>\n"
            "</dl>");
  EXPECT_EQ(Part(page, "<table class=\"legend\">", "</table>"),
            "<table class=\"legend\">\n"
            "<tr><th>Code</th><th>Modem</th><th>Nodes</th></tr>\n"
            "<tr><td class=\"modem\">{D}</td><td>HST/V32 Dual Standard</td><td "
            "class=\"nodes\">1</td></tr>\n"
            "<tr><td class=\"modem\">{H}</td><td>HST</td><td class=\"nodes\">1</td></tr>\n"
            "<tr><td class=\"modem\">{V}</td><td>V32</td><td class=\"nodes\">0</td></tr>\n"
            "<tr><td class=\"modem\">{C}</td><td>CompuCom</td><td class=\"nodes\">1</td></tr>\n"
            "<tr><td class=\"modem\">{2}</td><td>2400</td><td class=\"nodes\">1</td></tr>\n"
            "<tr><td class=\"modem\">{1}</td><td>1200</td><td class=\"nodes\">0</td></tr>\n"
            "<tr><td class=\"modem\">{?}</td><td>Unknown</td><td class=\"nodes\">0</td></tr>\n"
            "</table>");
}

// The three that serve the most, the first in drawing order among equals: 1, 2 and 3 serve
// two each and 4 serves one.
TEST(HtmlRun, BusiestServersAreThreeInDrawingOrderAmongEquals) {
  RunRecord run;
  run.tree = TreeOf({{1, "{D}", -1},
                     {4, "{H}", 0},
                     {40, "{H}", 1},
                     {2, "{H}", 0},
                     {20, "{H}", 3},
                     {21, "{H}", 3},
                     {3, "{H}", 0},
                     {30, "{H}", 6},
                     {31, "{H}", 6}});
  const std::string page = FormatRunAsHtml(run, {}, Options());
  EXPECT_EQ(Part(page, "<ol class=\"servers\">", "</ol>"),
            "<ol class=\"servers\">\n"
            "<li><a href=\"#node-1\">1</a>: 3 directly, 8 in all</li>\n"
            "<li><a href=\"#node-2\">2</a>: 2 directly, 2 in all</li>\n"
            "<li><a href=\"#node-3\">3</a>: 2 directly, 2 in all</li>\n"
            "</ol>");
}

// Without the listings nothing of columns 6-59 is on the page: not beside a node or a report,
// not in the node list, whose lines keep columns 1-5 and 60 on.
TEST(HtmlRun, WithoutListingsColumnsSixToFiftyNineStayOff) {
  PageOptions options = Options();
  options.with_listing = false;
  const std::string page = FormatRunAsHtml(SmallRun(), kSmallRunLines, options);
  EXPECT_EQ(Occurrences(page, "class=\"listing\""), 0u);
  for (const std::string_view text :
       {"Harbour</", "script&gt;", "paste", "Mill", "Caf", "Marlow"}) {
    EXPECT_EQ(Occurrences(page, text), 0u) << text;
  }
  EXPECT_NE(page.find("<li id=\"line-5\" value=\"5\"><code>   -3 2400          2</code></li>\n"
                      "<li id=\"line-6\" value=\"6\"><code>    5</code></li>"),
            std::string::npos);
  EXPECT_NE(page.find("<span class=\"number\">5</span> <span class=\"modem\">{C}</span></span>"),
            std::string::npos);
}

// A line the texts lack shows empty; a node that no line holds has no listing.
TEST(HtmlRun, MissingTextsAndLinesShowNothing) {
  RunRecord run = SmallRun();
  run.node_lines.pop_back();
  const std::string page =
      FormatRunAsHtml(run, std::vector<std::string>(2, "    x Text"), Options());
  EXPECT_NE(page.find("<li id=\"line-5\" value=\"5\"><code></code></li>"), std::string::npos);
  EXPECT_NE(page.find("<li id=\"node-5\" data-node=\"5\"><span class=\"node\"><span "
                      "class=\"number\">5</span> <span class=\"modem\">{C}</span></span></li>"),
            std::string::npos);
  EXPECT_NE(page.find("<span class=\"number\">1</span> <span class=\"modem\">{D}</span> "
                      "<span class=\"listing\">Text</span>"),
            std::string::npos);
}

TEST(HtmlRun, EmptyTreeAndNoReports) {
  RunRecord run;
  const std::string page = FormatRunAsHtml(run, {}, Options());
  EXPECT_NE(page.find("<h2>The tree: 0 nodes</h2>"), std::string::npos);
  EXPECT_NE(page.find("<p>No node is in the tree.</p>"), std::string::npos);
  EXPECT_NE(page.find("<p>None: every node line is in the tree.</p>"), std::string::npos);
  EXPECT_NE(page.find("<dt>Nodes in the tree</dt><dd>0</dd>\n<dt>Node lines reported</dt><dd>0"
                      "</dd>\n</dl>"),
            std::string::npos);
  EXPECT_EQ(Occurrences(page, "<ul class=\"tree\""), 0u);
}

}  // namespace
}  // namespace net_tree
