/*
 * Defines the style sheet and the script that a page carries inline, as views of string literals
 * that live as long as the program. The two meet only through the page's markup: the script
 * records its state in the attribute aria-expanded and in the classes route, found and marked, and
 * the style sheet turns these into what the reader sees. A class, id or role renamed in one place
 * must be renamed in the other and in the markup too. This include is needed for linking: the
 * extern declarations in the header give the constants external linkage, which a const at
 * namespace scope otherwise lacks.
 */
#include "render/html_page_assets.h"

namespace net_tree {

// A raw literal, so escapes such as \25BE reach the browser as written. Each marker sets content
// twice: the second form gives the marker an empty spoken text, and a browser that does not know
// it keeps the first. The rule for .tools[hidden] is needed because display: flex would otherwise
// override the hidden attribute and show buttons before the script runs. The found node also has
// the class route, and both rules weigh the same, so .found must stay after .route to win. Folding
// hides only a ul that is a direct child of its item.
const std::string_view kHtmlPageStyle =
    R"css(:root { color-scheme: light; font-family: system-ui, sans-serif; }
body { margin: 1rem 2rem; line-height: 1.35; color: #1b1b1b; background: #fff; }
h1 { margin-bottom: 0; font-size: 1.5rem; }
h2 { font-size: 1.15rem; margin: 1.5rem 0 0.5rem; }
.date { margin-top: 0.2rem; color: #555; }
.reports, .lines { padding-left: 3.5rem; }
.report, .lines code, .node { font-family: ui-monospace, monospace; white-space: pre; }
.reports li { margin: 0.1rem 0; }
.reports li.marked { background: #ffe0e0; outline: 2px solid #c00; }
.reports a { margin-left: 0.5rem; white-space: nowrap; }
.lines li.reported code { color: #a00; }
.tools { display: flex; flex-wrap: wrap; gap: 0.5rem; align-items: center; margin-bottom: 0.5rem; }
.tools[hidden] { display: none; }
#search { width: 7rem; }
#status { flex-basis: 100%; margin: 0; min-height: 1.35em; }
.tree, .tree ul { list-style: none; margin: 0; }
.tree { padding-left: 0; }
.tree ul { padding-left: 1.6rem; border-left: 1px dotted #999; margin-left: 0.45rem; }
[role="treeitem"] { outline: none; }
[role="treeitem"] > .node { display: inline-block; padding: 0 0.3rem; border-radius: 3px; cursor: default; }
[role="treeitem"] > .node::before { content: "\2022  "; content: "\2022  " / ""; color: #888; }
[aria-expanded="true"] > .node::before { content: "\25BE  "; content: "\25BE  " / ""; color: #333; }
[aria-expanded="false"] > .node::before { content: "\25B8  "; content: "\25B8  " / ""; color: #333; }
[aria-expanded="false"] > ul { display: none; }
[role="treeitem"]:focus > .node { outline: 2px solid #1a5fb4; }
.route > .node { background: #fff0a8; }
.found > .node { background: #ffd23f; font-weight: bold; }
.modem { color: #555; }
)css";

// Relies on items being in document order, parents before children: shownItems passes over
// whatever lies inside the last folded item. The page needs the search tools, and a tree, if
// present, at least one item, as items[0] becomes the tab stop. With 101 items the branches below
// the top level start folded; with 100 they stay as written. A search for "0052" looks up "52",
// first in the tree, then among the reports. showNode unfolds the ancestors before scrolling,
// since a hidden item has no position, and foldAll moves the tab stop to the nearest ancestor
// still shown.
const std::string_view kHtmlPageScript = R"js("use strict";
(function () {
  // Up to this many nodes the page opens unfolded; a larger tree opens with the nodes below
  // the root shown and their own branches folded.
  const kOpenTreeUpTo = 100;
  const tree = document.querySelector('[role="tree"]');
  const status = document.getElementById("status");
  const search = document.getElementById("search");
  const items = tree ? Array.from(tree.querySelectorAll('[role="treeitem"]')) : [];
  const itemOfNode = new Map(items.map((item) => [item.dataset.node, item]));
  const reports = Array.from(document.querySelectorAll("#reports li[data-node]"));
  let current = null;

  function parentItem(item) {
    const group = item.parentElement;
    return group.getAttribute("role") === "group" ? group.parentElement : null;
  }
  function hasBranch(item) {
    return item.hasAttribute("aria-expanded");
  }
  function isOpen(item) {
    return item.getAttribute("aria-expanded") === "true";
  }
  function setOpen(item, open) {
    if (hasBranch(item)) item.setAttribute("aria-expanded", open ? "true" : "false");
  }
  // The items a reader sees, in document order: none inside a folded item.
  function shownItems() {
    const shown = [];
    let folded = null;
    for (const item of items) {
      if (folded && folded.contains(item)) continue;
      folded = null;
      shown.push(item);
      if (hasBranch(item) && !isOpen(item)) folded = item;
    }
    return shown;
  }
  function isShown(item) {
    for (let above = parentItem(item); above; above = parentItem(above)) {
      if (!isOpen(above)) return false;
    }
    return true;
  }
  // One tab stop for the whole tree: the current item.
  function makeCurrent(item) {
    if (current) current.tabIndex = -1;
    current = item;
    item.tabIndex = 0;
  }
  function focusItem(item) {
    makeCurrent(item);
    item.focus();
  }
  function keepCurrentShown() {
    if (!current || isShown(current)) return;
    let above = parentItem(current);
    while (!isShown(above)) above = parentItem(above);
    makeCurrent(above);
  }
  function unfoldWayTo(item) {
    for (let above = parentItem(item); above; above = parentItem(above)) setOpen(above, true);
  }
  function say(text) {
    status.textContent = text;
  }
  function clearMarks() {
    for (const marked of document.querySelectorAll(".route, .found, .marked")) {
      marked.classList.remove("route", "found", "marked");
    }
  }
  function reportsOf(number) {
    return reports.filter((report) => report.dataset.node === number);
  }
  function reportText(report) {
    return report.querySelector(".report").textContent.replace(/ +/g, " ");
  }
  function showNode(item, number) {
    unfoldWayTo(item);
    const route = [];
    for (let step = item; step; step = parentItem(step)) {
      step.classList.add("route");
      route.unshift(step.dataset.node);
    }
    item.classList.add("found");
    makeCurrent(item);
    item.scrollIntoView({ block: "center" });
    let text = "Node " + number + ": route " + route.join(" \u2192 ");
    const alsoReported = reportsOf(number);
    if (alsoReported.length > 0) {
      text += ". Also reported: " + alsoReported.map(reportText).join("; ");
      for (const report of alsoReported) report.classList.add("marked");
    }
    say(text);
  }
  function showReports(found, number) {
    for (const report of found) report.classList.add("marked");
    found[0].scrollIntoView({ block: "center" });
    say("Node " + number + " is not in the tree: " + found.map(reportText).join("; "));
  }
  function find() {
    clearMarks();
    const typed = search.value.trim();
    if (!/^[+-]?\d{1,6}$/.test(typed)) {
      say("Type a node number, such as 1.");
      return;
    }
    const number = String(Number(typed) + 0);
    const item = itemOfNode.get(number);
    if (item) {
      showNode(item, number);
      return;
    }
    const found = reportsOf(number);
    if (found.length > 0) {
      showReports(found, number);
      return;
    }
    say("No node " + number + " in the node list.");
  }
  function foldAll(open) {
    for (const item of items) setOpen(item, open);
    keepCurrentShown();
  }
  function step(item, by) {
    const shown = shownItems();
    return shown[shown.indexOf(item) + by] || null;
  }
  function onKey(event) {
    const item = event.target.closest('[role="treeitem"]');
    if (!item || event.altKey || event.ctrlKey || event.metaKey) return;
    let next = null;
    switch (event.key) {
      case "ArrowDown":
        next = step(item, 1);
        break;
      case "ArrowUp":
        next = step(item, -1);
        break;
      case "ArrowRight":
        if (hasBranch(item) && isOpen(item)) next = item.querySelector('[role="treeitem"]');
        else setOpen(item, true);
        break;
      case "ArrowLeft":
        if (hasBranch(item) && isOpen(item)) setOpen(item, false);
        else next = parentItem(item);
        break;
      case "Home":
        next = items[0];
        break;
      case "End": {
        const shown = shownItems();
        next = shown[shown.length - 1];
        break;
      }
      case "Enter":
      case " ":
        setOpen(item, !isOpen(item));
        break;
      default:
        return;
    }
    event.preventDefault();
    if (next) focusItem(next);
  }
  function onClick(event) {
    const label = event.target.closest(".node");
    if (!label) return;
    const item = label.parentElement;
    focusItem(item);
    setOpen(item, !isOpen(item));
  }
  function followLink(event) {
    const link = event.target.closest('a[href^="#node-"]');
    if (!link) return;
    const item = document.getElementById(link.getAttribute("href").slice(1));
    if (!item) return;
    event.preventDefault();
    clearMarks();
    showNode(item, item.dataset.node);
    item.focus();
  }

  // A link from elsewhere to a node of the page ("page.html#node-52") shows it as a search does.
  function showLinkedNode() {
    const item = location.hash.startsWith("#node-") && document.getElementById(location.hash.slice(1));
    if (!item || !items.includes(item)) return;
    clearMarks();
    showNode(item, item.dataset.node);
  }

  if (tree) {
    const foldBranches = items.length > kOpenTreeUpTo;
    for (const item of items) {
      item.tabIndex = -1;
      if (foldBranches && parentItem(item)) setOpen(item, false);
    }
    makeCurrent(items[0]);
    tree.addEventListener("keydown", onKey);
    tree.addEventListener("click", onClick);
  }
  document.addEventListener("click", followLink);
  document.getElementById("find").addEventListener("click", find);
  search.addEventListener("keydown", (event) => {
    if (event.key === "Enter") find();
  });
  document.getElementById("fold-all").addEventListener("click", () => foldAll(false));
  document.getElementById("unfold-all").addEventListener("click", () => foldAll(true));
  window.addEventListener("hashchange", showLinkedNode);
  document.querySelector(".tools").hidden = false;
  showLinkedNode();
})();
)js";

}  // namespace net_tree
