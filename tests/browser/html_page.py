"""The page of --format=html in a real headless browser (Chromium through its WebDriver).

For the sample list, the 1000-entry list of the end-to-end cases (one server with 999 nodes)
and a generated list of 1000 node lines (routes up to 20 levels deep, every kind of report, and
names with markup, ampersands and CP437 letters in them), each page is loaded from a file:// URL
and must:
  - load with no console message of level error and no request but the page's own (the
    browser's network log and its resource timing), and its Content-Security-Policy must stop
    a load that a script tries;
  - show the tree of the --format=json document of the same list: the same nodes with their
    modem codes in the same order and nesting, each with the text of its node line as its
    title, and the same tree items in the browser's accessibility tree;
  - unfold the way to a deep node that is searched for, or linked to (a report's link, or a
    URL that names it), scroll it into view and mark exactly its route; show the report of a
    reported node; say so for an unknown number;
  - fold a branch so that exactly its nodes are hidden, and fold and unfold all;
  - move the focus with the keys of a tree view, with one tab stop for the whole tree;
  - with JavaScript off, show every node of the tree.
The time to open each page is printed, not asserted.

  html_page.py NET_TREE SOURCE_DIR CHROMIUM CHROMEDRIVER
"""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)
    return condition


# The tree of the JSON document, in drawing order.
class Node:
    def __init__(self, record, parent):
        self.number = str(record["node"])
        self.modem = record["modem"]
        self.parent = parent
        self.children = [Node(child, self) for child in record["children"]]

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def route(self):
        return ([] if self.parent is None else self.parent.route()) + [self.number]

    def depth(self):
        return len(self.route())


def node_line(number, name, modem, server):
    line = (" %4s %s" % (number, name)).ljust(59)[:59] + modem.ljust(6)
    return line.ljust(70) + ("%4s" % server if server is not None else "")


def generated_list(rng):
    """1000 node lines: a tree of 960 nodes whose routes go down to 20 levels, then no-server
    lines, duplicates, nodes behind an unknown server and loops, in a shuffled order."""
    names = ["Harbour <b>Lights</b>", "Caf\u00e9 & Bar", "<script>alert(1)</script>",
             "Quote \" and ' BBS", "Gr\u00fcn \u2500\u2500 Line", "Plain BBS"]
    modems = ["HST/DS", "HST", "V32", "CmpCom", "2400", "1200", "9600", ""]
    numbers = rng.sample([n for n in range(2, 10000)], 1100)
    depth = {1: 1}
    lines = [node_line(1, "Root BBS", "HST", None)]
    chain = 1
    for number in numbers[:959]:
        # One long chain gives the deepest routes; the rest hang anywhere above level 20.
        if depth[chain] < 20 and rng.random() < 0.05:
            server = chain
            chain = number
        else:
            server = rng.choice([n for n in depth if depth[n] < 20][-60:])
        depth[number] = depth[server] + 1
        lines.append(node_line(number, rng.choice(names), rng.choice(modems), server))
    spare = iter(numbers[959:])
    faults = []
    for _ in range(10):
        faults.append(node_line(next(spare), rng.choice(names), "V32", ""))
        faults.append(node_line(rng.choice(list(depth)[1:]), "Twin BBS", "2400", 1))
    for _ in range(5):
        orphan, missing = next(spare), next(spare)
        faults.append(node_line(orphan, "Orphan BBS", "HST", missing))
        faults.append(node_line(next(spare), "Behind BBS", "HST", orphan))
        first, second = next(spare), next(spare)
        faults.append(node_line(first, "Loop BBS", "V32", second))
        faults.append(node_line(second, "Loop BBS", "V32", first))
    lines += faults[:1000 - len(lines)]
    head, rest = lines[:1], lines[1:]
    rng.shuffle(rest)
    lines = head + rest
    assert len(lines) == 1000
    return ("\r\n".join(lines) + "\r\n!EOF\r\n").encode("cp437")


def run_net_tree(binary, directory, *arguments):
    return subprocess.run([binary, *arguments], cwd=directory, capture_output=True,
                          timeout=60, check=True).stdout


class Browser:
    def __init__(self, chromium, chromedriver, scratch, javascript=True):
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for argument in ["--headless=new", "--disable-gpu", "--window-size=1200,900",
                         "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--disable-default-apps",
                         "--user-data-dir=" + tempfile.mkdtemp(dir=scratch)]:
            options.add_argument(argument)
        # Chromium's sandbox cannot start as root.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        if not javascript:
            options.add_experimental_option(
                "prefs", {"profile.managed_default_content_settings.javascript": 2})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        service = Service(executable_path=chromedriver, log_path=os.devnull)
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_page_load_timeout(60)
        self.driver.set_script_timeout(30)

    def quit(self):
        self.driver.quit()

    def load(self, url):
        self.driver.get("about:blank")
        self.driver.get_log("browser")
        self.driver.get_log("performance")
        self.driver.get(url)

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE"]

    def requests(self):
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def shown_nodes(self):
        """The data-node of every tree item that the browser lays out, in document order."""
        return self.js("""return Array.from(document.querySelectorAll('[role="treeitem"]'))
            .filter((item) => item.getClientRects().length > 0)
            .map((item) => item.dataset.node);""")

    def click_node(self, number):
        self.driver.find_element(By.CSS_SELECTOR, "#node-%s > .node" % number).click()

    def press(self, key):
        ActionChains(self.driver).send_keys(key).perform()

    def focused(self):
        return self.js("return document.activeElement.dataset.node || null;")

    def tab_stops(self):
        return self.js("""return Array.from(document.querySelectorAll('[role="treeitem"]'))
            .filter((item) => item.tabIndex === 0).map((item) => item.dataset.node);""")

    def expanded(self, number):
        return self.js("return document.getElementById('node-' + arguments[0])"
                       ".getAttribute('aria-expanded');", number)

    def search(self, number):
        field = self.driver.find_element(By.ID, "search")
        field.clear()
        field.send_keys(str(number), Keys.ENTER)
        return self.driver.find_element(By.ID, "status").text

    def marked(self, kind):
        return self.js("return Array.from(document.querySelectorAll('[role=\"treeitem\"].' + "
                       "arguments[0])).map((item) => item.dataset.node);", kind)

    def in_view(self, selector):
        return self.js("""const box = document.querySelector(arguments[0]).getBoundingClientRect();
            return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight;""",
                       selector)


def check_loading(browser, name, url, page_path, nodes):
    start = time.monotonic()
    browser.load(url)
    wall = (time.monotonic() - start) * 1000
    timing = browser.js("""const entry = performance.getEntriesByType('navigation')[0];
        return [entry.domContentLoadedEventEnd, entry.loadEventEnd];""")
    # A large tree opens with the nodes below the top shown and their branches folded.
    shown = browser.shown_nodes()
    if len(nodes) <= 100:
        check(shown == [node.number for node in nodes], "%s: opens folded" % name)
    else:
        opened = [node.number for node in nodes if node.parent is None or node.parent.parent is None]
        check(shown == opened, "%s: opens with %d nodes shown, expected %d" %
              (name, len(shown), len(opened)))
    answer_start = time.monotonic()
    browser.driver.find_element(By.ID, "unfold-all").click()
    browser.js("return document.querySelectorAll('[role=\"treeitem\"]').length;")
    answer = (time.monotonic() - answer_start) * 1000
    print("%s: %d bytes; script done (DOMContentLoaded) at %.0f ms, load at %.0f ms, %.0f ms "
          "as the driver saw it; unfold all answered in %.0f ms" %
          (name, os.path.getsize(page_path), timing[0], timing[1], wall, answer))
    check(browser.console_errors() == [], "%s: console errors %s" % (name,
                                                                    browser.console_errors()))
    requests = [request for request in browser.requests() if request != url]
    check(requests == [], "%s: requests besides the page: %s" % (name, requests))
    resources = browser.js("return performance.getEntriesByType('resource').map((r) => r.name);")
    check(resources == [], "%s: resources loaded: %s" % (name, resources))


def check_policy_stops_loads(browser, name):
    blocked = browser.driver.execute_async_script("""const done = arguments[0];
        document.addEventListener('securitypolicyviolation',
                                  (event) => done(event.effectiveDirective), {once: true});
        const image = document.createElement('img');
        image.src = 'data:image/gif;base64,R0lGODlhAQABAAAAACw=';
        document.body.append(image);""")
    check(blocked == "img-src", "%s: a script's image load was not stopped (%s)" % (name, blocked))


def check_tree(browser, name, nodes, line_texts):
    shown = browser.shown_nodes()
    check(shown == [node.number for node in nodes],
          "%s: %d nodes shown, the tree has %d" % (name, len(shown), len(nodes)))
    drawn = browser.js("""return Array.from(document.querySelectorAll('[role="treeitem"]'))
        .map((item) => {
          const group = item.parentElement;
          return [item.dataset.node,
                  group.getAttribute('role') === 'group' ? group.parentElement.dataset.node : null,
                  (item.querySelector(':scope > .node > .modem') || {}).textContent || '',
                  item.querySelector(':scope > .node').title];
        });""")
    expected = [[node.number, node.parent.number if node.parent else None, node.modem,
                 line_texts.get(node.number, "")] for node in nodes]
    mismatches = [pair for pair in zip(drawn, expected) if pair[0] != pair[1]]
    check(len(drawn) == len(expected) and not mismatches,
          "%s: tree items differ from the JSON tree: %s" % (name, mismatches[:3]))


def check_accessibility_tree(browser, name, nodes):
    """What a screen reader gets: one tree item per node, named by its number and modem code,
    at its level, expanded where it has nodes below it."""
    ax_nodes = browser.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    items = []
    for ax_node in ax_nodes:
        if ax_node.get("ignored") or ax_node.get("role", {}).get("value") != "treeitem":
            continue
        properties = {p["name"]: p["value"].get("value") for p in ax_node.get("properties", [])}
        items.append((ax_node.get("name", {}).get("value"), properties.get("level"),
                      properties.get("expanded")))
    expected = [(" ".join(filter(None, [node.number, node.modem])), node.depth(),
                 True if node.children else None) for node in nodes]
    check(sorted(items, key=str) == sorted(expected, key=str),
          "%s: the accessibility tree differs: %s" %
          (name, [pair for pair in zip(sorted(items, key=str), sorted(expected, key=str))
                  if pair[0] != pair[1]][:3]))


def check_search(browser, name, nodes, reported):
    deepest = max(nodes, key=Node.depth)
    browser.driver.find_element(By.ID, "fold-all").click()
    check(browser.shown_nodes() == [node.number for node in nodes if node.parent is None],
          "%s: fold all leaves more than the top of the tree" % name)
    said = browser.search(deepest.number)
    check(deepest.number in browser.shown_nodes(),
          "%s: searched node %s not shown" % (name, deepest.number))
    check(browser.in_view("#node-%s > .node" % deepest.number),
          "%s: searched node %s not scrolled into view" % (name, deepest.number))
    check(browser.marked("route") == deepest.route(),
          "%s: route marked %s, expected %s" % (name, browser.marked("route"), deepest.route()))
    check(browser.marked("found") == [deepest.number], "%s: found mark %s" %
          (name, browser.marked("found")))
    check(" \u2192 ".join(deepest.route()) in said, "%s: search says %r" % (name, said))
    drawn = {node.number for node in nodes}
    for number, words in reported.items():
        if number in drawn:
            continue
        said = browser.search(number)
        check(all(word in said for word in words) and "not in the tree" in said,
              "%s: search of reported node %s says %r, expected %s" % (name, number, said, words))
        check(browser.marked("route") == [], "%s: a route stays marked" % name)
        check(browser.in_view("#reports li.marked"),
              "%s: report of %s not in view" % (name, number))
        break
    unknown = next(str(n) for n in range(9999, 0, -1) if str(n) not in drawn and
                   str(n) not in reported)
    said = browser.search(unknown)
    check(said == "No node %s in the node list." % unknown, "%s: unknown node: %r" % (name, said))


def check_place_links(browser, name):
    """A report's link to a place in the tree unfolds the way to it and marks it."""
    links = browser.driver.find_elements(By.CSS_SELECTOR, "#reports a.place")
    if not links:
        return
    target = links[-1].get_attribute("href").split("#node-")[1]
    browser.driver.find_element(By.ID, "fold-all").click()
    links[-1].click()
    check(target in browser.shown_nodes() and browser.marked("found") == [target] and
          browser.focused() == target, "%s: the link to node %s does not show it" % (name, target))


def check_linked_node(browser, name, url, nodes):
    """A link from elsewhere to the deepest node opens the page with the way to it unfolded."""
    deepest = max(nodes, key=Node.depth)
    browser.load(url + "#node-" + deepest.number)
    check(deepest.number in browser.shown_nodes() and browser.marked("found") == [deepest.number]
          and browser.marked("route") == deepest.route(),
          "%s: the page opened at #node-%s does not show it" % (name, deepest.number))
    check(browser.console_errors() == [], "%s: console errors on a link" % name)


def check_folding(browser, name, nodes):
    browser.driver.find_element(By.ID, "unfold-all").click()
    everything = [node.number for node in nodes]
    check(browser.shown_nodes() == everything, "%s: unfold all does not show all" % name)
    # The largest branch below the top, or the top itself when nothing below it has one.
    branches = [node for node in nodes if node.parent is not None and node.children]
    branch = max(branches or nodes[:1], key=lambda node: len(list(node.walk())))
    below = {node.number for node in branch.walk()} - {branch.number}
    browser.click_node(branch.number)
    check(browser.shown_nodes() == [n for n in everything if n not in below],
          "%s: folding %s does not hide exactly its %d nodes" % (name, branch.number, len(below)))
    check(browser.expanded(branch.number) == "false", "%s: folded branch not marked" % name)
    browser.click_node(branch.number)
    check(browser.shown_nodes() == everything, "%s: unfolding %s again" % (name, branch.number))


def check_keyboard(browser, name, nodes):
    """The keys of a tree view on the sample, whose root has two or more nodes below it and
    whose first one has a branch below it."""
    root = nodes[0]
    first, second = root.children[0], root.children[1]
    child = first.children[0]
    browser.driver.find_element(By.ID, "unfold-all").click()
    browser.js("document.getElementById('unfold-all').focus();")
    steps = []

    def expect(key, focused):
        browser.press(key)
        steps.append(KEY_NAMES[key])
        return check(browser.focused() == focused and browser.tab_stops() == [focused],
                     "%s: after %s focus is on %s (tab stops %s), expected %s" %
                     (name, " ".join(steps), browser.focused(), browser.tab_stops(), focused))

    # The tree is one tab stop, its current item, whichever was current last.
    expect(Keys.TAB, browser.tab_stops()[0])
    expect(Keys.HOME, root.number)
    expect(Keys.ARROW_DOWN, first.number)
    expect(Keys.ARROW_DOWN, child.number)
    expect(Keys.ARROW_UP, first.number)
    expect(Keys.ARROW_LEFT, first.number)
    check(browser.expanded(first.number) == "false", "%s: Left does not fold" % name)
    expect(Keys.ARROW_DOWN, second.number)
    expect(Keys.ARROW_UP, first.number)
    expect(Keys.ARROW_RIGHT, first.number)
    check(browser.expanded(first.number) == "true", "%s: Right does not unfold" % name)
    expect(Keys.ARROW_RIGHT, child.number)
    if child.children:
        expect(Keys.ARROW_LEFT, child.number)
        check(browser.expanded(child.number) == "false", "%s: Left does not fold" % name)
    expect(Keys.ARROW_LEFT, first.number)
    hidden = {node.number for node in child.walk()} - {child.number}
    last = [node for node in root.walk() if node.number not in hidden][-1]
    expect(Keys.END, last.number)
    expect(Keys.ARROW_LEFT, last.parent.number)
    expect(Keys.HOME, root.number)
    expect(Keys.ENTER, root.number)
    check(browser.shown_nodes() == [root.number], "%s: Enter does not fold the root" % name)
    expect(Keys.SPACE, root.number)
    check(browser.shown_nodes() == [node.number for node in root.walk() if node.number not in
                                    hidden], "%s: Space does not unfold the root" % name)
    # One tab stop: the next Tab leaves the tree.
    browser.press(Keys.TAB)
    check(browser.focused() is None and browser.tab_stops() == [root.number],
          "%s: Tab from the tree goes to %s" % (name, browser.focused()))


KEY_NAMES = {Keys.TAB: "Tab", Keys.ARROW_DOWN: "Down", Keys.ARROW_UP: "Up",
             Keys.ARROW_LEFT: "Left", Keys.ARROW_RIGHT: "Right", Keys.HOME: "Home",
             Keys.END: "End", Keys.ENTER: "Enter", Keys.SPACE: "Space"}


def check_without_script(browser, name, url, nodes):
    browser.load(url)
    check(browser.shown_nodes() == [node.number for node in nodes],
          "%s without JavaScript: %d nodes shown of %d" %
          (name, len(browser.shown_nodes()), len(nodes)))
    check(not browser.driver.find_element(By.ID, "search").is_displayed(),
          "%s without JavaScript: the search field is shown" % name)


def page_case(binary, scratch, name, node_list):
    directory = os.path.join(scratch, name)
    os.mkdir(directory)
    with open(os.path.join(directory, "bbslist.net"), "wb") as file:
        file.write(node_list)
    page_path = os.path.join(directory, "page.html")
    with open(page_path, "wb") as file:
        file.write(run_net_tree(binary, directory, "--format=html"))
    document = json.loads(run_net_tree(binary, directory, "--format=json"))
    nodes = [node for top in document["tree"] for node in Node(top, None).walk()]
    raw_lines = node_list.split(b"\r\n")
    line_texts = {str(record["node"]): raw_lines[record["line"] - 1].decode("cp437")
                  for record in document["node_lines"] if record["outcome"] == "tree"}
    reported = {}
    for record in document["node_lines"]:
        if record["outcome"] == "report":
            reported.setdefault(str(record["node"]), []).append(" ".join(record["report"].split()))
    return "file://" + page_path, page_path, nodes, line_texts, reported


def main():
    binary, source_dir, chromium, chromedriver = sys.argv[1:5]
    scratch = tempfile.mkdtemp()
    browser = None
    try:
        with open(os.path.join(source_dir, "examples", "bbslist.net"), "rb") as file:
            sample = file.read()
        with open(os.path.join(source_dir, "tests", "e2e", "cases", "capacity_1000_entries",
                               "bbslist.net"), "rb") as file:
            star = file.read()
        cases = [("sample", sample), ("1000 entries, one server", star),
                 ("1000 generated lines", generated_list(random.Random(19)))]
        browser = Browser(chromium, chromedriver, scratch)
        pages = []
        for name, node_list in cases:
            url, page_path, nodes, line_texts, reported = page_case(binary, scratch,
                                                                    name.replace(" ", "_")
                                                                    .replace(",", ""),
                                                                    node_list)
            pages.append((name, url, nodes))
            check_loading(browser, name, url, page_path, nodes)
            check_tree(browser, name, nodes, line_texts)
            check_accessibility_tree(browser, name, nodes)
            check_search(browser, name, nodes, reported)
            check_place_links(browser, name)
            check_linked_node(browser, name, url, nodes)
            check_folding(browser, name, nodes)
            if name == "sample":
                check_keyboard(browser, name, nodes)
            check(browser.console_errors() == [], "%s: console errors after use" % name)
            check_policy_stops_loads(browser, name)
        browser.quit()
        browser = Browser(chromium, chromedriver, scratch, javascript=False)
        for name, url, nodes in pages:
            check_without_script(browser, name, url, nodes)
    except WebDriverException as error:
        check(False, "the browser failed: %s" % error)
    finally:
        if browser is not None:
            browser.quit()
        shutil.rmtree(scratch, ignore_errors=True)
    print("%d browser checks failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
