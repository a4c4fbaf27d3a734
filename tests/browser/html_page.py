"""The pages of --format=html in a real headless browser (Chromium through its WebDriver).

For the sample list, the 1000-entry list of the end-to-end cases (one server with 999 nodes)
and a generated list of 1000 node lines (routes up to 20 levels deep, every kind of report, and
listings with markup, quotes, ampersands, control characters and CP437 letters in them), each
page is loaded from a file:// URL and must:
  - load with no console message of level error and no request but the page's own (the
    browser's network log and its resource timing), and its Content-Security-Policy must stop
    a load that a script tries; its own style sheet and script, which the policy names by their
    hashes, must apply and run;
  - show the tree of the --format=json document of the same list: the same nodes with their
    modem codes in the same order and nesting, each with the listing of its line (columns 6-59)
    in sight beside its number, and the same tree items in the browser's accessibility tree;
    the listings, whatever they hold, stay text: no element of the page comes from the list;
  - unfold the way to a deep node that is searched for, or linked to (a report's link, or a
    URL that names it), scroll it into view and mark exactly its route; show the report of a
    reported node; say so for an unknown number; find a node by a piece of its listing in
    another case, and list the matches where there are several;
  - fold a branch so that exactly its nodes are hidden, show how many nodes a folded branch
    holds, and fold and unfold all;
  - move the focus with the keys of a tree view, with one tab stop for the whole tree;
  - fit a window 360 pixels wide without scrolling sideways, print with every branch unfolded,
    and follow the reader's dark preference;
  - with JavaScript off, show every node of the tree and fold a branch by its <summary>.
The change review's page (--diff=OLD --format=html) of the sample and of the generated list
against edits of them must mark the nodes and list the gone ones and the reports as the
--diff --format=json document says, with the summary line of the text form.
The size of each page and the time to open it are printed, not asserted. Chromium's profile,
cache and home are inside the test's temporary directory.

  html_page.py NET_TREE SOURCE_DIR CHROMIUM CHROMEDRIVER
"""
import json
import os
import random
import shutil
import socket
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


def listing_of(line):
    """Columns 6-59 of a node line (bytes, CP437) as the page shows them: the blanks around them
    cut, in Unicode, control characters as their pictures."""
    text = line[5:59].decode("cp437").strip(" ")
    return "".join(chr(0x2400 + ord(c)) if ord(c) < 0x20 else "\u2421" if c == "\x7f" else c
                   for c in text)


# The tree of the JSON document, in drawing order.
class Node:
    def __init__(self, record, parent, listings):
        self.number = str(record["node"])
        self.modem = record["modem"]
        self.listing = listings.get(self.number, "")
        self.parent = parent
        self.children = [Node(child, self, listings) for child in record["children"]]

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


# Listings that must stay text on the page.
HOSTILE_NAMES = ["Harbour <b>Lights</b>", "Caf\u00e9 & Bar", "<script>alert(1)</script>",
                 "Quote \" and ' BBS", "Gr\u00fcn \u2500\u2500 Line", "Plain BBS",
                 "</span></li><img src=x>", "Bell\x07 Esc\x1b[2J Tab\there Del\x7f",
                 "&amp; &lt;not&gt; \u00a3"]


def generated_lines(rng):
    """1000 node lines: a tree of 960 nodes whose routes go down to 20 levels, then no-server
    lines, duplicates, nodes behind an unknown server and loops, in a shuffled order."""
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
        lines.append(node_line(number, rng.choice(HOSTILE_NAMES), rng.choice(modems), server))
    spare = iter(numbers[959:])
    faults = []
    for _ in range(10):
        faults.append(node_line(next(spare), rng.choice(HOSTILE_NAMES), "V32", ""))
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
    return lines


def edited_lines(lines, rng):
    """An older version of `lines`: some lines missing (their nodes added since), some with
    another modem or server, and some lines that the new list no longer has."""
    old = list(lines[1:])
    rng.shuffle(old)
    kept = old[40:]
    for index in range(0, 20):
        line = kept[index]
        kept[index] = line[:59] + ("1200  " if "1200" not in line[59:65] else "HST   ") + line[65:]
    for index in range(20, 40):
        kept[index] = kept[index][:70] + "   1"
    # The generated nodes are numbered from 2 up.
    kept += [node_line(number, "Gone BBS", "V32", 1) for number in rng.sample(range(-999, 0), 10)]
    return lines[:1] + kept


def encoded(lines):
    return ("\r\n".join(lines) + "\r\n!EOF\r\n").encode("cp437")


def run_net_tree(binary, directory, *arguments, statuses=(0,)):
    result = subprocess.run([binary, *arguments], cwd=directory, capture_output=True, timeout=60)
    check(result.returncode in statuses, "net_tree %s: exit status %d" %
          (" ".join(arguments), result.returncode))
    return result.stdout


class Browser:
    def __init__(self, chromium, chromedriver, scratch, home, javascript=True):
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for argument in ["--headless=new", "--disable-gpu", "--window-size=1200,900",
                         "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--disable-default-apps",
                         "--user-data-dir=" + tempfile.mkdtemp(dir=scratch),
                         "--disk-cache-dir=" + tempfile.mkdtemp(dir=scratch)]:
            options.add_argument(argument)
        # Chromium's sandbox cannot start as root.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        if not javascript:
            options.add_experimental_option(
                "prefs", {"profile.managed_default_content_settings.javascript": 2})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        # Whatever Chromium writes outside its profile goes to a home of its own.
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_CACHE_HOME=os.path.join(home, ".cache"),
                           XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        service = Service(executable_path=chromedriver, log_path=os.devnull, env=environment)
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

    def cdp(self, command, parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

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
        return self.js("""return Array.from(document.querySelectorAll('.tree li[data-node]'))
            .filter((item) => item.checkVisibility())
            .map((item) => item.dataset.node);""")

    def click_node(self, number):
        self.driver.find_element(By.CSS_SELECTOR, "#node-%s .node" % number).click()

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

    def settled_expanded(self, number, wanted):
        """aria-expanded of the node once it is `wanted`, or what it is after five seconds: a
        click folds a <details> at once, and its toggle event, which sets the attribute, comes
        as a task of its own."""
        deadline = time.monotonic() + 5
        while self.expanded(number) != wanted and time.monotonic() < deadline:
            time.sleep(0.05)
        return self.expanded(number)

    def search(self, text):
        field = self.driver.find_element(By.ID, "search")
        field.clear()
        field.send_keys(str(text), Keys.ENTER)
        return self.driver.find_element(By.ID, "status").text

    def matches(self):
        return self.js("""return Array.from(document.querySelectorAll('#matches a'))
            .map((link) => link.getAttribute('href'));""")

    def marked(self, kind):
        return self.js("return Array.from(document.querySelectorAll('.tree li.' + "
                       "arguments[0])).map((item) => item.dataset.node);", kind)

    def in_view(self, selector):
        return self.js("""const box = document.querySelector(arguments[0]).getBoundingClientRect();
            return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight;""",
                       selector)

    def unfold_all(self):
        self.driver.find_element(By.ID, "unfold-all").click()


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
    errors = browser.console_errors()
    check(errors == [], "%s: console errors %s" % (name, errors))
    requests = [request for request in browser.requests() if request != url]
    check(requests == [], "%s: requests besides the page: %s" % (name, requests))
    resources = browser.js("return performance.getEntriesByType('resource').map((r) => r.name);")
    check(resources == [], "%s: resources loaded: %s" % (name, resources))
    # The style sheet applies and the script ran: both got past the policy by their hashes.
    check(browser.js("return getComputedStyle(document.querySelector('h1')).fontFamily")
          .startswith("system-ui") and
          browser.js("return !document.querySelector('.tools').hidden"),
          "%s: the page's own style sheet or script was refused" % name)
    answer_start = time.monotonic()
    browser.unfold_all()
    browser.js("return document.querySelectorAll('.tree li').length;")
    answer = (time.monotonic() - answer_start) * 1000
    print("%s: %d bytes; script done (DOMContentLoaded) at %.0f ms, load at %.0f ms, %.0f ms "
          "as the driver saw it; unfold all answered in %.0f ms" %
          (name, os.path.getsize(page_path), timing[0], timing[1], wall, answer))


def check_policy_stops_loads(browser, name):
    blocked = browser.driver.execute_async_script("""const done = arguments[0];
        document.addEventListener('securitypolicyviolation',
                                  (event) => done(event.effectiveDirective), {once: true});
        const image = document.createElement('img');
        image.src = 'data:image/gif;base64,R0lGODlhAQABAAAAACw=';
        document.body.append(image);""")
    check(blocked == "img-src", "%s: a script's image load was not stopped (%s)" % (name, blocked))


def check_tree(browser, name, nodes):
    shown = browser.shown_nodes()
    check(shown == [node.number for node in nodes],
          "%s: %d nodes shown, the tree has %d" % (name, len(shown), len(nodes)))
    drawn = browser.js("""return Array.from(document.querySelectorAll('.tree li[data-node]'))
        .map((item) => {
          const above = item.parentElement.closest('li[data-node]');
          const label = item.querySelector('.node');
          const text = (selector) => (label.querySelector(selector) || {}).textContent || '';
          return [item.dataset.node, above ? above.dataset.node : null, text('.modem'),
                  text('.listing')];
        });""")
    expected = [[node.number, node.parent.number if node.parent else None, node.modem,
                 node.listing] for node in nodes]
    mismatches = [pair for pair in zip(drawn, expected) if pair[0] != pair[1]]
    check(len(drawn) == len(expected) and not mismatches,
          "%s: tree items differ from the JSON tree: %s" % (name, mismatches[:3]))
    # Each listing is in sight, on the line of its node's number.
    unseen = browser.js("""return Array.from(document.querySelectorAll('.tree .node'))
        .filter((label) => {
          const listing = label.querySelector('.listing');
          if (!listing) return false;
          const number = label.querySelector('.number').getBoundingClientRect();
          const box = listing.getClientRects()[0];
          return !box || box.width === 0 || box.top >= number.bottom ||
                 getComputedStyle(listing).visibility !== 'visible';
        }).map((label) => label.querySelector('.number').textContent);""")
    check(unseen == [], "%s: listings not in sight beside their nodes: %s" % (name, unseen[:5]))


def check_markup_is_the_pages(browser, name):
    """Nothing of the list became an element: the page's elements are its own kinds."""
    counts = browser.js("""const count = (selector) => document.querySelectorAll(selector).length;
        return [count('script'), count('style'), count('img'), count('b'),
                count('.listing *'), count('.report *')];""")
    check(counts == [1, 1, 0, 0, 0, 0],
          "%s: elements from the list (script, style, img, b, in listings, in reports): %s" %
          (name, counts))


def check_accessibility_tree(browser, name, nodes):
    """What a screen reader gets: one tree item per node, named by its number, modem code and
    listing, at its level, expanded where it has nodes below it."""
    ax_nodes = browser.cdp("Accessibility.getFullAXTree", {})["nodes"]
    items = []
    for ax_node in ax_nodes:
        if ax_node.get("ignored") or ax_node.get("role", {}).get("value") != "treeitem":
            continue
        properties = {p["name"]: p["value"].get("value") for p in ax_node.get("properties", [])}
        items.append((ax_node.get("name", {}).get("value"), properties.get("level"),
                      properties.get("expanded")))
    expected = [(" ".join(" ".join(filter(None, [node.number, node.modem, node.listing]))
                          .split()), node.depth(), True if node.children else None)
                for node in nodes]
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
    check(browser.in_view("#node-%s .node" % deepest.number),
          "%s: searched node %s not scrolled into view" % (name, deepest.number))
    check(browser.marked("route") == deepest.route(),
          "%s: route marked %s, expected %s" % (name, browser.marked("route"), deepest.route()))
    check(browser.marked("found") == [deepest.number], "%s: found mark %s" %
          (name, browser.marked("found")))
    check(" \u2192 ".join(deepest.route()) in said, "%s: search says %r" % (name, said))
    drawn = {node.number for node in nodes}
    for number, reports in reported.items():
        if number in drawn:
            continue
        said = browser.search(number)
        check(all(words in said for words, _ in reports) and "not in the tree" in said,
              "%s: search of reported node %s says %r, expected %s" % (name, number, said,
                                                                        reports))
        check(browser.marked("route") == [], "%s: a route stays marked" % name)
        check(browser.in_view("#reports li.marked"),
              "%s: report of %s not in view" % (name, number))
        break
    unknown = next(str(n) for n in range(9999, 0, -1) if str(n) not in drawn and
                   str(n) not in reported and not any(str(n) in node.listing for node in nodes))
    said = browser.search(unknown)
    check(said == "No node %s in the node list." % unknown, "%s: unknown node: %r" % (name, said))


def expected_matches(piece, nodes, reported):
    """The links of a search for `piece`: the tree's nodes in drawing order, then the reports."""
    wanted = piece.lower()
    links = ["#node-" + node.number for node in nodes if wanted in node.listing.lower()]
    reports = sorted((line, listing) for entries in reported.values()
                     for _, (line, listing) in entries if wanted in listing.lower())
    return links + ["#report-%d" % line for line, _ in reports]


def check_search_by_text(browser, name, nodes, reported):
    """A piece of a listing in other letters finds its nodes: one is shown at once, several are
    listed (the first hundred), and a listed one is shown when its link is followed."""
    by_piece = {}
    for node in nodes:
        for word in node.listing.split():
            if word.isalpha() and len(word) > 3:
                by_piece.setdefault(word, set()).add(node.number)
    unique = next((word for word, found in sorted(by_piece.items()) if len(found) == 1 and
                   len(expected_matches(word, nodes, reported)) == 1), None)
    if unique is not None:
        target = next(iter(by_piece[unique]))
        browser.search(unique.swapcase())
        check(browser.marked("found") == [target] and browser.matches() == [],
              "%s: a search for %r finds %s, expected %s alone" %
              (name, unique.swapcase(), browser.marked("found"), target))
    common = max(sorted(by_piece), key=lambda word: len(by_piece[word]))
    piece = common[1:-1].upper()
    expected = expected_matches(piece, nodes, reported)
    said = browser.search(piece)
    check(browser.matches() == expected[:100] and said.startswith("%d nodes hold" % len(expected)),
          "%s: a search for %r lists %d matches (%r), expected %d" %
          (name, piece, len(browser.matches()), said, len(expected)))
    node_links = [link for link in browser.matches() if link.startswith("#node-")]
    if node_links:
        number = node_links[-1][len("#node-"):]
        browser.driver.find_element(By.CSS_SELECTOR, '#matches a[href="#node-%s"]' % number).click()
        shown = next(node for node in nodes if node.number == number)
        check(browser.marked("found") == [number] and browser.marked("route") == shown.route(),
              "%s: the match %s is not shown with its route" % (name, number))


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
    errors = browser.console_errors()
    check(errors == [], "%s: console errors on a link: %s" % (name, errors))


def largest_branch(nodes):
    """The largest branch below the top, or the top itself when nothing below it has one."""
    branches = [node for node in nodes if node.parent is not None and node.children]
    return max(branches or nodes[:1], key=lambda node: len(list(node.walk())))


def check_folding(browser, name, nodes):
    browser.unfold_all()
    everything = [node.number for node in nodes]
    check(browser.shown_nodes() == everything, "%s: unfold all does not show all" % name)
    branch = largest_branch(nodes)
    below = {node.number for node in branch.walk()} - {branch.number}
    browser.click_node(branch.number)
    check(browser.shown_nodes() == [n for n in everything if n not in below],
          "%s: folding %s does not hide exactly its %d nodes" % (name, branch.number, len(below)))
    check(browser.settled_expanded(branch.number, "false") == "false",
          "%s: folded branch not marked" % name)
    held = browser.js("""const held = document.querySelector('#node-' + arguments[0] + ' .held');
        return held.checkVisibility() ? held.textContent : null;""", branch.number)
    check(held == "%d node%s" % (len(below), "" if len(below) == 1 else "s"),
          "%s: folded %s shows %r for its %d nodes" % (name, branch.number, held, len(below)))
    browser.click_node(branch.number)
    check(browser.shown_nodes() == everything, "%s: unfolding %s again" % (name, branch.number))


def check_keyboard(browser, name, nodes):
    """The keys of a tree view on the sample, whose root has two or more nodes below it and
    whose first one has a branch below it."""
    root = nodes[0]
    first, second = root.children[0], root.children[1]
    child = first.children[0]
    browser.unfold_all()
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


def overflow(browser):
    """How far the page reaches past the window's right edge, in CSS pixels."""
    return browser.js("return document.documentElement.scrollWidth - "
                      "document.documentElement.clientWidth;")


def check_media(browser, name, nodes):
    """A phone's window, paper and a dark preference, each emulated and then taken back."""
    browser.unfold_all()
    browser.cdp("Emulation.setDeviceMetricsOverride",
                {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
    try:
        check(overflow(browser) <= 0, "%s: a 360-pixel window scrolls sideways by %d pixels" %
              (name, overflow(browser)))
    finally:
        browser.cdp("Emulation.clearDeviceMetricsOverride", {})
    browser.driver.find_element(By.ID, "fold-all").click()
    browser.cdp("Emulation.setEmulatedMedia", {"media": "print"})
    check(browser.shown_nodes() == [node.number for node in nodes],
          "%s: the folded tree does not print unfolded (%d nodes)" %
          (name, len(browser.shown_nodes())))
    browser.cdp("Emulation.setEmulatedMedia", {"media": "",
                "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
    dark = browser.js("return [getComputedStyle(document.body).backgroundColor, "
                      "getComputedStyle(document.body).color];")
    browser.cdp("Emulation.setEmulatedMedia", {"media": "",
                "features": [{"name": "prefers-color-scheme", "value": "light"}]})
    light = browser.js("return getComputedStyle(document.body).backgroundColor;")
    browser.cdp("Emulation.setEmulatedMedia", {"media": "", "features": []})
    check(dark == ["rgb(22, 22, 22)", "rgb(232, 232, 232)"] and light == "rgb(255, 255, 255)",
          "%s: colours dark %s, light %s" % (name, dark, light))


def check_without_script(browser, name, url, nodes):
    browser.load(url)
    everything = [node.number for node in nodes]
    check(browser.shown_nodes() == everything,
          "%s without JavaScript: %d nodes shown of %d" %
          (name, len(browser.shown_nodes()), len(nodes)))
    check(not browser.driver.find_element(By.ID, "search").is_displayed(),
          "%s without JavaScript: the search field is shown" % name)
    browser.cdp("Emulation.setDeviceMetricsOverride",
                {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
    try:
        check(overflow(browser) <= 0, "%s without JavaScript: a 360-pixel window scrolls "
              "sideways by %d pixels" % (name, overflow(browser)))
    finally:
        browser.cdp("Emulation.clearDeviceMetricsOverride", {})
    branch = largest_branch(nodes)
    below = {node.number for node in branch.walk()} - {branch.number}
    browser.driver.find_element(By.CSS_SELECTOR, "#node-%s > details > summary" %
                                branch.number).click()
    check(browser.shown_nodes() == [n for n in everything if n not in below],
          "%s without JavaScript: its summary does not fold %s" % (name, branch.number))
    browser.driver.find_element(By.CSS_SELECTOR, "#node-%s > details > summary" %
                                branch.number).click()
    check(browser.shown_nodes() == everything,
          "%s without JavaScript: its summary does not unfold %s" % (name, branch.number))


def write_list(directory, name, lines):
    with open(os.path.join(directory, name), "wb") as file:
        file.write(lines if isinstance(lines, bytes) else encoded(lines))


def page_case(binary, scratch, name, node_list):
    directory = os.path.join(scratch, name)
    os.mkdir(directory)
    write_list(directory, "bbslist.net", node_list)
    page_path = os.path.join(directory, "page.html")
    with open(page_path, "wb") as file:
        file.write(run_net_tree(binary, directory, "--format=html"))
    document = json.loads(run_net_tree(binary, directory, "--format=json"))
    raw_lines = (node_list if isinstance(node_list, bytes) else encoded(node_list)).split(b"\r\n")
    listings = {str(record["node"]): listing_of(raw_lines[record["line"] - 1])
                for record in document["node_lines"] if record["outcome"] == "tree"}
    nodes = [node for top in document["tree"] for node in Node(top, None, listings).walk()]
    reported = {}
    for record in document["node_lines"]:
        if record["outcome"] == "report":
            reported.setdefault(str(record["node"]), []).append(
                (" ".join(record["report"].split()),
                 (record["line"], listing_of(raw_lines[record["line"] - 1]))))
    return "file://" + page_path, page_path, nodes, reported


def check_diff_page(browser, binary, scratch, name, new_list, old_list):
    """The diff's page against its JSON document: the same marks on the same nodes, the same
    gone nodes and the same reports, and the text form's summary line."""
    directory = os.path.join(scratch, name)
    os.mkdir(directory)
    write_list(directory, "bbslist.net", new_list)
    write_list(directory, "old.net", old_list)
    page_path = os.path.join(directory, "changes.html")
    with open(page_path, "wb") as file:
        file.write(run_net_tree(binary, directory, "--diff=old.net", "--format=html",
                                statuses=(1,)))
    document = json.loads(run_net_tree(binary, directory, "--diff=old.net", "--format=json",
                                       statuses=(1,)))
    summary = run_net_tree(binary, directory, "--diff=old.net", statuses=(1,)).decode()
    summary = summary.splitlines()[-1]
    url = "file://" + page_path
    start = time.monotonic()
    browser.load(url)
    print("%s: %d bytes, %d changes; opened in %.0f ms" %
          (name, os.path.getsize(page_path), len(document["changes"]),
           (time.monotonic() - start) * 1000))
    errors = browser.console_errors()
    check(errors == [], "%s: console errors %s" % (name, errors))
    check([request for request in browser.requests() if request != url] == [],
          "%s: requests besides the page" % name)
    by_kind = {}
    for change in document["changes"]:
        by_kind.setdefault(change["change"], []).append(change)
    # Every changed node is in sight as the page opens, folded or not.
    shown = set(browser.shown_nodes())
    changed = {str(change["node"]) for kind in ("added", "moved", "re-coded")
               for change in by_kind.get(kind, [])}
    check(changed <= shown, "%s: changed nodes not shown at first: %s" %
          (name, sorted(changed - shown)[:5]))
    marks = browser.js("""const marks = {};
        for (const item of document.querySelectorAll('.tree li[data-change]')) {
          const shown = Array.from(item.querySelector('.node').querySelectorAll('.change'))
            .filter((mark) => mark.checkVisibility()).map((mark) => mark.classList[1]);
          marks[item.dataset.node] = [item.dataset.change.split(' '), shown];
        }
        return marks;""")
    expected_marks = {}
    for kind in ("added", "moved", "re-coded"):
        for change in by_kind.get(kind, []):
            expected_marks.setdefault(str(change["node"]), []).append(kind)
    check({node: kinds for node, (kinds, _) in marks.items()} == expected_marks,
          "%s: marks differ from the document's changes" % name)
    check(all(kinds == shown for kinds, shown in marks.values()),
          "%s: marks not in sight" % name)
    moved = browser.js("""return Array.from(document.querySelectorAll('.tree .change.moved .was'))
        .map((was) => [was.closest('li').dataset.node, was.textContent]);""")
    check(sorted(moved) == sorted([str(change["node"]), "was " + " \u2192 ".join(
        str(hop) for hop in change["old_route"])] for change in by_kind.get("moved", [])),
          "%s: old routes of moved nodes differ" % name)
    listed = browser.js("""const list = (selector) => Array.from(document.querySelectorAll(selector))
            .map((item) => [item.dataset.node, item.querySelector('.report, .was').textContent]);
        return [list('#gone li'), list('#new-reports li'), list('#resolved-reports li'),
                document.querySelector('.summary').textContent];""")
    list_name = {"new-report": "bbslist.net", "resolved": "old.net"}
    expected = [[[str(change["node"]), "was " + " \u2192 ".join(str(hop) for hop in
                                                                 change["old_route"])]
                 for change in by_kind.get("gone", [])]]
    for kind in ("new-report", "resolved"):
        expected.append([[str(change["node"]), "%s:%d: " % (list_name[kind],
                                                            change["report"]["file_line"])]
                         for change in by_kind.get(kind, [])])
    check(listed[0] == expected[0], "%s: gone nodes differ: %s" % (name, listed[0][:3]))
    for got, wanted, kind in zip(listed[1:3], expected[1:3], ("new", "resolved")):
        check([entry[0] for entry in got] == [entry[0] for entry in wanted] and
              all(text.startswith(where) for (_, text), (_, where) in zip(got, wanted)),
              "%s: %s reports differ: %s" % (name, kind, got[:3]))
    check(listed[3] == summary, "%s: summary %r, the text form's %r" % (name, listed[3], summary))
    browser.unfold_all()
    browser.cdp("Emulation.setDeviceMetricsOverride",
                {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
    try:
        check(overflow(browser) <= 0, "%s: a 360-pixel window scrolls sideways" % name)
    finally:
        browser.cdp("Emulation.clearDeviceMetricsOverride", {})


def loopback_refused():
    """Why the driver could not be reached over loopback, or None."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
            probe.bind(("127.0.0.1", 0))
            probe.listen(1)
            with socket.create_connection(probe.getsockname(), timeout=5):
                pass
    except OSError as error:
        return str(error)
    return None


# The Chromium folders of the user's own home, which the test must leave as they were.
def user_folders():
    home = os.path.expanduser("~")
    return {path: os.path.exists(path) for path in
            [os.path.join(home, ".config", "chromium"), os.path.join(home, ".cache", "chromium")]}


def main():
    binary, source_dir, chromium, chromedriver = sys.argv[1:5]
    refused = loopback_refused()
    if refused is not None:
        print("skipped: the WebDriver needs the loopback interface (%s)" % refused)
        return 77
    folders_before = user_folders()
    scratch = tempfile.mkdtemp()
    home = os.path.join(scratch, "home")
    os.mkdir(home)
    browser = None
    try:
        with open(os.path.join(source_dir, "examples", "bbslist.net"), "rb") as file:
            sample = file.read()
        with open(os.path.join(source_dir, "tests", "e2e", "cases", "capacity_1000_entries",
                               "bbslist.net"), "rb") as file:
            star = file.read()
        generated = generated_lines(random.Random(19))
        cases = [("sample", sample), ("1000 entries, one server", star),
                 ("1000 generated lines", generated)]
        browser = Browser(chromium, chromedriver, scratch, home)
        pages = []
        for name, node_list in cases:
            url, page_path, nodes, reported = page_case(binary, scratch, name.replace(" ", "_")
                                                        .replace(",", ""), node_list)
            pages.append((name, url, nodes))
            check_loading(browser, name, url, page_path, nodes)
            check_tree(browser, name, nodes)
            check_markup_is_the_pages(browser, name)
            check_accessibility_tree(browser, name, nodes)
            check_search(browser, name, nodes, reported)
            check_search_by_text(browser, name, nodes, reported)
            check_place_links(browser, name)
            check_linked_node(browser, name, url, nodes)
            check_folding(browser, name, nodes)
            if name == "sample":
                check_keyboard(browser, name, nodes)
            check_media(browser, name, nodes)
            errors = browser.console_errors()
            check(errors == [], "%s: console errors after use: %s" % (name, errors))
            check_policy_stops_loads(browser, name)
        sample_lines = sample.decode("cp437").split("\r\n")[:-2]
        sample_old = [line for line in sample_lines if not line.startswith("   93 ")]
        sample_old = [line[:70] + "   2" if line.startswith("   52 ") else line
                      for line in sample_old]
        check_diff_page(browser, binary, scratch, "sample_diff", sample_lines[:1] +
                        [node_line(600, "New <Board> & Co", "V32", "")] + sample_lines[1:],
                        sample_old)
        check_diff_page(browser, binary, scratch, "generated_diff", generated,
                        edited_lines(generated, random.Random(7)))
        browser.quit()
        browser = Browser(chromium, chromedriver, scratch, home, javascript=False)
        for name, url, nodes in pages:
            check_without_script(browser, name, url, nodes)
    except WebDriverException as error:
        check(False, "the browser failed: %s" % error)
    finally:
        if browser is not None:
            browser.quit()
        shutil.rmtree(scratch, ignore_errors=True)
    check(user_folders() == folders_before or all(folders_before.values()),
          "Chromium wrote into the user's home: %s" % user_folders())
    print("%d browser checks failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
