/*
 * Checks the page by comparing exact excerpts of it for two small lists that differ in each kind
 * of change. Line lays out node lines in fixed columns; the fixture stores the lists as files in
 * memory, reads them with ReadAndPruneList, compares them with DiffLists and formats the result.
 * Part cuts out the excerpt that a test compares. The expected texts depend on the order and
 * numbers of the lines in kOldList and kNewList, so a change to either list has to be carried into
 * them.
 */
#include "render/diff_html.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/tree_file_platform.h"
#include "routes/in_memory_tree.h"

namespace net_tree {
namespace {

// A node line: the number in columns 2-5, the text from column 7, the modem column from 60
// and the server in columns 71-74.
std::string Line(std::string_view number, std::string_view text, std::string_view modem,
                 std::string_view server) {
  // Right-aligns the number to end in column 5: "30" gets three blanks before it. It may have at
  // most four digits to stay within its columns.
  std::string line = std::string(5 - number.size(), ' ') + std::string(number) + " ";
  line += text;
  // Pads with blanks so that the modem code starts in column 60; a text beyond column 59 would be
  // cut here.
  line.resize(59, ' ');
  line += modem;
  line.resize(70, ' ');
  // Right-aligned in four columns, so `server` may have at most four digits. An empty one leaves
  // four blanks, which makes a line that names no server.
  line += std::string(4 - server.size(), ' ') + std::string(server);
  return line + "\r\n";
}

// The old list: 1 with 2 and 3 below it, 30 below 3, 93 below 2, and 37 with no server.
const std::string kOldList = Line("1", "Root BBS", "HST/DS", "0") +
                             Line("2", "Two BBS", "HST", "1") + Line("3", "Three BBS", "V32", "1") +
                             Line("30", "Thirty BBS", "2400", "3") +
                             Line("93", "Gone <b>BBS</b>", "CmpCom", "2") +
                             Line("37", "Copper & Beech", "HST", "") + "!EOF\r\n";

// The new list: 3 re-coded, 30 moved below 2, 93 gone, 37 given a server (its report
// resolved, the node added) and a new line for 600, which names no server.
const std::string kNewList =
    Line("1", "Root BBS", "HST/DS", "0") + Line("2", "Two BBS", "HST", "1") +
    Line("3", "Three BBS", "HST", "1") + Line("30", "Thirty BBS", "2400", "2") +
    Line("37", "Copper & Beech", "HST", "1") + Line("600", "New \"Board\"", "V32", "") + "!EOF\r\n";

// Reads both lists and makes the page for each test. GoogleTest builds a new fixture for every
// test, so no files are carried from one to the next.
class DiffPageTest : public ::testing::Test {
 protected:
  // The file must be stored before it is opened. `name` serves both as its path and as the name
  // shown in the summary and the reports.
  ReadList Read(std::string_view name, const std::string& content) {
    memory_.file_system.files[std::string(name)] = content;
    ReadList list =
        ReadAndPruneList(memory_.files.OpenForReading(name, Site::kOpenNodeList), std::string(name),
                         NodeTable(), memory_.output, Keep::kReportsAndLines);
    // Built from the table that pruning left, so a node without a server, such as 600 in the new
    // list, has a report but no item in the tree.
    list.tree = TreeInMemory(list.table);
    return list;
  }

  std::string Page(bool with_listing = true) {
    const ReadList old_list = Read("old.net", kOldList);
    const ReadList new_list = Read("new.net", kNewList);
    const PageOptions options{"North", "Tarrowmesh", 0, with_listing};
    // Mind the order: DiffLists takes the old list first, FormatDiffAsHtml the new one. Swapping
    // either pair would turn added nodes into gone ones or look up listings in the wrong list.
    return FormatDiffAsHtml(DiffLists(old_list, new_list), new_list, old_list, options);
  }

  TreeFilePlatform memory_;
};

// The page from the first `from` through the next `to`, both included. If either is missing the
// result is empty, which fails the comparison instead of throwing. The view points into `page`, so
// the tests keep the page in a variable of their own.
std::string_view Part(std::string_view page, std::string_view from, std::string_view to) {
  const std::size_t start = page.find(from);
  if (start == std::string_view::npos) return {};
  const std::size_t end = page.find(to, start);
  if (end == std::string_view::npos) return {};
  return page.substr(start, end + to.size() - start);
}

// The new tree, each changed node marked with what changed and what it was.
TEST_F(DiffPageTest, NewTreeMarksTheAddedMovedAndRecodedNodes) {
  const std::string page = Page();
  // Node 2 keeps its server and its code and so has no mark. The count beside a node takes in all
  // levels below it: 1 holds 2, 30, 3 and 37, hence "4 nodes".
  EXPECT_EQ(Part(page, "<ul class=\"tree\"", "</section>"),
            "<ul class=\"tree\" aria-label=\"The tree of the network\">\n"
            "<li id=\"node-1\" data-node=\"1\"><details open><summary><span class=\"node\">"
            "<span class=\"number\">1</span> <span class=\"modem\">{D}</span> "
            "<span class=\"listing\">Root BBS</span></span> <span class=\"held\">4 nodes</span>"
            "</summary>\n<ul>\n"
            "<li id=\"node-2\" data-node=\"2\"><details open><summary><span class=\"node\">"
            "<span class=\"number\">2</span> <span class=\"modem\">{H}</span> "
            "<span class=\"listing\">Two BBS</span></span> <span class=\"held\">1 node</span>"
            "</summary>\n<ul>\n"
            "<li id=\"node-30\" data-node=\"30\" data-change=\"moved\"><span class=\"node\">"
            "<span class=\"number\">30</span> <span class=\"modem\">{2}</span> "
            "<span class=\"listing\">Thirty BBS</span> <span class=\"change moved\">~ moved "
            "<span class=\"was\">was 30 → 3 → 1</span></span></span></li>\n"
            "</ul>\n</details></li>\n"
            "<li id=\"node-3\" data-node=\"3\" data-change=\"re-coded\"><span class=\"node\">"
            "<span class=\"number\">3</span> <span class=\"modem\">{H}</span> "
            "<span class=\"listing\">Three BBS</span> <span class=\"change re-coded\">* re-coded "
            "<span class=\"was\">was {V}</span></span></span></li>\n"
            "<li id=\"node-37\" data-node=\"37\" data-change=\"added\"><span class=\"node\">"
            "<span class=\"number\">37</span> <span class=\"modem\">{H}</span> "
            "<span class=\"listing\">Copper &amp; Beech</span> <span class=\"change added\">"
            "+ added</span></span></li>\n"
            "</ul>\n</details></li>\n"
            "</ul>\n"
            "</section>");
}

// Beside the tree: the gone node with its listing from the old list, the new report where it
// stands in the new list and the resolved one where it stood in the old.
TEST_F(DiffPageTest, GoneNodesAndReportsAreListedBesideTheTree) {
  const std::string page = Page();
  // The sections hold no div of their own, so the first "</div>" closes the changes. Both reports
  // stand on the sixth line of their list, 600 in the new and 37 in the old, and only the prefixes
  // tell their ids apart. The markup in the name of 93 must come out escaped.
  EXPECT_EQ(Part(page, "<div class=\"changes\">", "</div>"),
            "<div class=\"changes\">\n"
            "<section id=\"gone\">\n<h2>Gone from the tree</h2>\n<ol class=\"gone-nodes\">\n"
            "<li data-node=\"93\"><span class=\"change gone\">- gone</span> "
            "<span class=\"number\">93</span> <span class=\"modem\">{C}</span> "
            "<span class=\"listing\">Gone &lt;b&gt;BBS&lt;/b&gt;</span> "
            "<span class=\"was\">was 93 → 2 → 1</span></li>\n"
            "</ol>\n</section>\n"
            "<section id=\"new-reports\">\n<h2>New reports</h2>\n<ol class=\"reports\">\n"
            "<li id=\"report-6\" data-node=\"600\"><span class=\"report\">new.net:6: &lt;Error&gt; "
            "Node  600: No Server listed</span> <span class=\"listing\">New \"Board\"</span>"
            "</li>\n"
            "</ol>\n</section>\n"
            "<section id=\"resolved-reports\">\n<h2>Resolved reports</h2>\n"
            "<ol class=\"resolved\">\n"
            "<li id=\"resolved-6\" data-node=\"37\"><span class=\"report\">old.net:6: "
            "&lt;Error&gt; Node   37: No Server listed</span> <span class=\"listing\">Copper "
            "&amp; Beech</span></li>\n"
            "</ol>\n</section>\n"
            "</div>");
}

// The summary is the text form's, and the legend names every mark the page makes.
TEST_F(DiffPageTest, SummaryLineAndLegend) {
  const std::string page = Page();
  // Node 37 counts twice, as added and as resolved, because gaining a server both ends its report
  // and brings it into the tree. Node 600 counts only as a new report, since it is in neither
  // tree.
  EXPECT_EQ(Part(page, "<header>", "</ul>"),
            "<header>\n<h1>North</h1>\n</header>\n<main>\n"
            "<p class=\"summary\">new.net against old.net: 1 added, 1 gone, 1 moved, 1 re-coded; "
            "1 new report, 1 resolved</p>\n"
            "<ul class=\"marks\" aria-label=\"The marks\">\n"
            "<li><span class=\"change added\">+ added</span> in the new tree only</li>\n"
            "<li><span class=\"change moved\">~ moved</span> below another server, its old "
            "route after it</li>\n"
            "<li><span class=\"change re-coded\">* re-coded</span> another modem code, the old "
            "one after it</li>\n"
            "<li><span class=\"change gone\">- gone</span> in the old tree only, listed beside "
            "the tree</li>\n"
            "</ul>");
}

// Leaving out the listings must also keep them out of the sections beside the tree, which take
// theirs from either list.
TEST_F(DiffPageTest, WithoutListingsNoTextOfTheLines) {
  const std::string page = Page(false);
  EXPECT_EQ(page.find("class=\"listing\""), std::string::npos);
  // "Gone &lt;" stands for the listing of 93; "Gone" alone would also match the heading of its
  // section, which stays.
  for (const std::string_view text : {"Root BBS", "Thirty", "Gone &lt;", "Copper", "Board"}) {
    EXPECT_EQ(page.find(text), std::string::npos) << text;
  }
  // The old route follows the modem code after a single space, so the listing leaves no gap
  // behind.
  EXPECT_NE(page.find("<span class=\"number\">93</span> <span class=\"modem\">{C}</span> "
                      "<span class=\"was\">"),
            std::string::npos);
}

// The page shows the changes it is given and compares nothing itself, so an empty vector is enough
// here. The report on 600 stands in the list but is no change, and so must not be listed.
TEST_F(DiffPageTest, SameListsMarkNothingAndListNothing) {
  const ReadList list = Read("new.net", kNewList);
  const std::string page = FormatDiffAsHtml({}, list, list, {"N", "T", 0, true});
  EXPECT_EQ(page.find("data-change=\""), std::string::npos);
  // The legend's four marks are the only ones.
  std::size_t marks = 0;
  // The class is left without its closing quote so that every kind matches, such as "change added"
  // and "change gone". Each search starts one past the last match, or it would find the same one
  // again.
  for (std::size_t at = page.find("<span class=\"change"); at != std::string::npos;
       at = page.find("<span class=\"change", at + 1)) {
    ++marks;
  }
  EXPECT_EQ(marks, 4u);
  // All three sections stay on the page when they have nothing to list, each with "None." in place
  // of a list.
  EXPECT_NE(page.find("<h2>Gone from the tree</h2>\n<p>None.</p>\n</section>\n"
                      "<section id=\"new-reports\">\n<h2>New reports</h2>\n<p>None.</p>\n"
                      "</section>\n<section id=\"resolved-reports\">\n<h2>Resolved reports</h2>\n"
                      "<p>None.</p>"),
            std::string::npos);
  // Zero takes the plural, "0 new reports", where the summary of the two differing lists has "1
  // new report".
  EXPECT_NE(page.find("<p class=\"summary\">new.net against new.net: 0 added, 0 gone, 0 moved, "
                      "0 re-coded; 0 new reports, 0 resolved</p>"),
            std::string::npos);
}

}  // namespace
}  // namespace net_tree
