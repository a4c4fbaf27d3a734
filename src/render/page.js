"use strict";
// The page works without this script: its branches fold as <details>. The script adds the
// search, fold all and unfold all, and the roles and keys of a tree view (arrows, Home, End,
// Enter and Space, one tab stop for the whole tree).
(function () {
  // Up to this many nodes the page opens unfolded; a larger tree opens with the nodes below
  // the top shown and their own branches folded, changed nodes (a diff page) unfolded to.
  const kOpenTreeUpTo = 100;
  // The most matches of a search that are listed.
  const kMatchesListed = 100;
  const tree = document.querySelector("ul.tree");
  const status = document.getElementById("status");
  const search = document.getElementById("search");
  const matches = document.getElementById("matches");
  const items = tree ? Array.from(tree.querySelectorAll("li[data-node]")) : [];
  const itemOfNode = new Map(items.map((item) => [item.dataset.node, item]));
  const reports = Array.from(document.querySelectorAll(".reports li[data-node]"));
  let current = null;

  function branchOf(item) {
    const first = item.firstElementChild;
    return first && first.tagName === "DETAILS" ? first : null;
  }
  function parentItem(item) {
    const group = item.parentElement;
    return group === tree ? null : group.closest("li[data-node]");
  }
  function isOpen(item) {
    const branch = branchOf(item);
    return branch !== null && branch.open;
  }
  function setOpen(item, open) {
    const branch = branchOf(item);
    if (!branch) return;
    branch.open = open;
    if (item.hasAttribute("aria-expanded")) item.setAttribute("aria-expanded", String(open));
  }
  function labelOf(item) {
    return item.querySelector(".node");
  }
  function listingOf(element) {
    const listing = element.querySelector(".listing");
    return listing ? listing.textContent : "";
  }
  // The items a reader sees, in document order: none inside a folded item.
  function shownItems() {
    const shown = [];
    let folded = null;
    for (const item of items) {
      if (folded && folded.contains(item)) continue;
      folded = null;
      shown.push(item);
      if (branchOf(item) && !isOpen(item)) folded = item;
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
    matches.replaceChildren();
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
    labelOf(item).scrollIntoView({ block: "center" });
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
  // A match in the list of matches: a link to the node in the tree, or to its report.
  function matchEntry(element, inTree) {
    const entry = document.createElement("li");
    const link = document.createElement("a");
    link.href = "#" + element.id;
    link.textContent = element.dataset.node;
    entry.append(link, " " + listingOf(element) + (inTree ? "" : " (reported)"));
    return entry;
  }
  function findText(typed) {
    const wanted = typed.toLowerCase();
    const holds = (element) => listingOf(element).toLowerCase().includes(wanted);
    const found = items.filter(holds).map((item) => [item, true])
      .concat(reports.filter(holds).map((report) => [report, false]));
    if (found.length === 0) {
      say(/^[+-]?\d{1,6}$/.test(typed) ? "No node " + String(Number(typed) + 0) +
        " in the node list." : "No node's text holds \u201c" + typed + "\u201d.");
      return;
    }
    if (found.length === 1 && found[0][1]) {
      showNode(found[0][0], found[0][0].dataset.node);
      return;
    }
    if (found.length === 1) {
      showReports(found.map((match) => match[0]), found[0][0].dataset.node);
      return;
    }
    const listed = found.slice(0, kMatchesListed);
    matches.replaceChildren(...listed.map((match) => matchEntry(match[0], match[1])));
    say(found.length + " nodes hold \u201c" + typed + "\u201d" +
        (found.length > listed.length ? "; the first " + listed.length + ":" : ":"));
  }
  function find() {
    clearMarks();
    const typed = search.value.trim();
    if (typed === "") {
      say("Type a node number, such as 1, or a part of a node's text.");
      return;
    }
    if (/^[+-]?\d{1,6}$/.test(typed)) {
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
    }
    findText(typed);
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
        if (isOpen(item)) next = item.querySelector('[role="treeitem"]');
        else setOpen(item, true);
        break;
      case "ArrowLeft":
        if (isOpen(item)) setOpen(item, false);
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
  // A click on a node makes it current; its <summary> folds and unfolds it by itself.
  function onClick(event) {
    const label = event.target.closest(".node");
    if (label) focusItem(label.closest("li[data-node]"));
  }
  function onToggle(event) {
    const item = event.target.parentElement;
    if (item.getAttribute("role") !== "treeitem") return;
    item.setAttribute("aria-expanded", String(event.target.open));
    keepCurrentShown();
  }
  function followLink(event) {
    const link = event.target.closest('a[href^="#"]');
    if (!link) return;
    const target = document.getElementById(link.getAttribute("href").slice(1));
    if (!target || !target.dataset.node) return;
    event.preventDefault();
    clearMarks();
    if (items.includes(target)) {
      showNode(target, target.dataset.node);
      target.focus();
    } else if (reports.includes(target)) {
      showReports([target], target.dataset.node);
    }
  }
  // A link from elsewhere to a node of the page ("page.html#node-52") shows it as a search does.
  function showLinkedNode() {
    const item = location.hash.startsWith("#node-") && document.getElementById(location.hash.slice(1));
    if (!item || !items.includes(item)) return;
    clearMarks();
    showNode(item, item.dataset.node);
  }
  // Paper gets every branch unfolded, and the screen its folds back afterwards.
  let foldedBeforePrint = [];
  function unfoldForPrint() {
    foldedBeforePrint = items.filter((item) => branchOf(item) && !isOpen(item));
    for (const item of foldedBeforePrint) setOpen(item, true);
  }
  function foldAfterPrint() {
    for (const item of foldedBeforePrint) setOpen(item, false);
    foldedBeforePrint = [];
  }
  // The roles of a tree view, on the lists that fold by themselves.
  function makeTreeView() {
    tree.setAttribute("role", "tree");
    for (const item of items) {
      item.setAttribute("role", "treeitem");
      item.tabIndex = -1;
      const label = labelOf(item);
      label.id = "label-" + item.id;
      item.setAttribute("aria-labelledby", label.id);
      const branch = branchOf(item);
      if (!branch) continue;
      branch.setAttribute("role", "none");
      const summary = branch.firstElementChild;
      summary.tabIndex = -1;
      summary.setAttribute("role", "none");
      branch.querySelector(":scope > ul").setAttribute("role", "group");
      item.setAttribute("aria-expanded", String(branch.open));
    }
  }

  if (tree) {
    makeTreeView();
    tree.addEventListener("toggle", onToggle, true);
    if (items.length > kOpenTreeUpTo) {
      for (const item of items) {
        if (parentItem(item)) setOpen(item, false);
      }
      for (const changed of tree.querySelectorAll("li[data-change]")) unfoldWayTo(changed);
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
  window.addEventListener("beforeprint", unfoldForPrint);
  window.addEventListener("afterprint", foldAfterPrint);
  document.querySelector(".tools").hidden = false;
  showLinkedNode();
})();
