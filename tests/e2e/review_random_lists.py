#!/usr/bin/env python3
"""--diff, --check and --node on a pair of random node lists of 1000 node lines each, checked
against a plain computation from the two lists' --format=json documents.

The old list is a random list; the new one is the old one edited as a keeper would: lines
removed, servers and modem codes changed, lines added, bad entries added and removed. The
difference of the two trees (added, gone, moved to another server, re-coded) and of their
reports (a report is the same when it says the same about the same node) is worked out from the
two run documents and must be what --diff prints, line by line, and what its document holds,
each node change with the listing of its line (the edit renames some of the nodes it changes,
so the old list's listing and the new one's differ).
The check document and the node documents must agree with the run document, and the check
against the old list must mark the same reports new in its text, its document and its page. No review may
change the directory.

  review_random_lists.py NET_TREE
"""
import json
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from formats_random_list import MODEMS, Line, number_field, random_list  # noqa: E402

KIND_ORDER = ["no-server", "out-of-range", "duplicate", "unknown-server", "circular"]
MARKS = ["added", "gone", "moved", "re-coded", "new-report", "resolved"]


def depths(lines):
    """The level of each number's first line whose route reaches node 1."""
    server_of = {}
    for line in lines:
        server_of.setdefault(line.node, line.server)
    depth = {1: 1}

    def depth_of(node, seen=()):
        if node in depth or node not in server_of or node in seen or node == 0:
            return depth.get(node)
        above = depth_of(server_of[node], seen + (node,))
        if above is not None:
            depth[node] = above + 1
        return depth.get(node)
    for node in server_of:
        depth_of(node)
    return depth


def edited(rng, lines):
    """The old list as a keeper's edit leaves it, still of 1000 node lines at most, and with no
    route deeper than 20 levels: only nodes that serve none move, to servers not too deep."""
    new = list(lines)
    for _ in range(30):  # lines removed
        new.pop(rng.randrange(1, len(new)))
    depth = depths(new)
    serving = {line.server for line in new}
    shallow = [node for node, level in depth.items() if level < 15]
    for _ in range(40):  # another server or another modem type, and maybe another name
        at = rng.randrange(1, len(new))
        old = new[at]
        if old.node in (0, 1, 10000) or old.node in serving:
            continue
        name = old.name if rng.random() < 0.5 else f'Renamed "{old.node}" \\ <&>'
        if rng.random() < 0.5:
            new[at] = Line(old.node, (old.modem, old.code), rng.choice(shallow), name=name)
        else:
            new[at] = Line(old.node, rng.choice(MODEMS), old.server, name=name)
    numbers = shallow
    taken = {line.node for line in new}
    fresh = [n for n in range(2, 9999) if n not in taken]
    for number in rng.sample(fresh, 25):  # lines added, some with a bad server
        server = rng.choice(numbers) if rng.random() < 0.8 else rng.choice(fresh + [0])
        new.insert(rng.randrange(1, len(new) + 1),
                   Line(number, rng.choice(MODEMS), server, name=f"Added {number}"))
    return new


def list_text(lines):
    return "".join(line.text + "\r\n" for line in lines) + "!EOF\r\n"


def run(binary, directory, arguments):
    wrapper = os.environ.get("NET_TREE_E2E_WRAPPER", "").split()
    environment = {k: v for k, v in os.environ.items() if k != "COLUMNS"}
    return subprocess.run(wrapper + [binary] + arguments, cwd=directory, env=environment,
                          stdin=subprocess.DEVNULL, capture_output=True, check=False)


def snapshot(directory):
    state = []
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        status = os.stat(path)
        with open(path, "rb") as file:
            state.append((name, status.st_mode, status.st_mtime_ns, file.read()))
    return state


def tree_nodes(document):
    """Every node of the run document's tree: number to (server, modem, route to the root,
    listing)."""
    nodes = {}

    def walk(children, route):
        for child in children:
            here = [child["node"]] + route
            nodes[child["node"]] = (route[0] if route else 0, child["modem"], here,
                                    child["listing"])
            walk(child["children"], here)
    walk(document["tree"], [])
    return nodes


def reports_of(document):
    return [line for line in document["node_lines"] if line["outcome"] == "report"]


def report_key(report):
    return (KIND_ORDER.index(report["kind"]), report["node"], report.get("connecting_node", 0),
            report.get("other_node", 0))


def unmatched(reports, others):
    count = {}
    for other in others:
        count[report_key(other)] = count.get(report_key(other), 0) + 1
    left = []
    for report in reports:
        key = report_key(report)
        if count.get(key, 0) > 0:
            count[key] -= 1
        else:
            left.append(report)
    return left


def arrow(route):
    return " \u2192 ".join(str(node) for node in route)


def report_line(list_name, report):
    return (f"{list_name}:{report['file_line']}: <Error> Node {number_field(report['node'])}: "
            f"{report['report']}")


def expected_changes(old, new):
    """(sort key, text line, change as the diff document has it), in the order of the diff."""
    old_nodes, new_nodes = tree_nodes(old), tree_nodes(new)
    changes = []

    def add(node, mark, line, change, report_order=()):
        changes.append(((node, MARKS.index(mark)) + tuple(report_order), line,
                        dict(change, change=mark, node=node)))
    for node, (server, modem, route, listing) in new_nodes.items():
        if node not in old_nodes:
            add(node, "added", f"+ {node} {modem}: {arrow(route)}  {listing}",
                {"modem": modem, "route": route, "listing": listing})
            continue
        old_server, old_modem, old_route, old_listing = old_nodes[node]
        listings = {"listing": listing, "old_listing": old_listing}
        if old_server != server:
            add(node, "moved", f"~ {node}: {arrow(route)}, was {arrow(old_route)}  {listing}",
                dict(listings, route=route, old_route=old_route))
        if old_modem != modem:
            add(node, "re-coded", f"* {node}: {modem}, was {old_modem}  {listing}",
                dict(listings, modem=modem, old_modem=old_modem))
    for node, (_, modem, route, listing) in old_nodes.items():
        if node not in new_nodes:
            add(node, "gone", f"- {node} {modem}: was {arrow(route)}  {listing}",
                {"old_modem": modem, "old_route": route, "old_listing": listing})
    for mark, reports, others, name in (("new-report", reports_of(new), reports_of(old),
                                         "bbslist.net"),
                                        ("resolved", reports_of(old), reports_of(new),
                                         "old.net")):
        for report in unmatched(reports, others):
            add(report["node"], mark, mark_of(mark) + " " + report_line(name, report),
                {"report": report}, report_key(report) + (report["file_line"],))
    changes.sort(key=lambda change: change[0])
    return changes


def mark_of(mark):
    return "+-~*!="[MARKS.index(mark)]


def same_report(document_report, line):
    members = ["line", "file_line", "node", "listing", "kind", "report"]
    if line["kind"] == "unknown-server":
        members += ["connecting_node", "other_node"]
    if line["kind"] == "circular":
        members += ["other_node"]
    return all(document_report.get(member) == line[member] for member in members)


def check_diff(binary, directory, old, new, failures):
    changes = expected_changes(old, new)
    counts = {mark: sum(1 for change in changes if change[2]["change"] == mark) for mark in MARKS}
    summary = (f"bbslist.net against old.net: {counts['added']} added, {counts['gone']} gone, "
               f"{counts['moved']} moved, {counts['re-coded']} re-coded; "
               f"{counts['new-report']} new report{'' if counts['new-report'] == 1 else 's'}, "
               f"{counts['resolved']} resolved")
    if min(counts.values()) == 0:
        failures.append(f"a pair worth comparing has every kind of change: {counts}")
    if not any(change.get("listing", "") != change.get("old_listing", "")
               for _, _, change in changes if change["change"] in ("moved", "re-coded")):
        failures.append("a pair worth comparing renames a node it moves or re-codes")
    text = run(binary, directory, ["--diff=old.net"])
    expected = "".join(line + "\n" for _, line, _ in changes) + summary + "\n"
    if text.returncode != 1 or text.stdout.decode() != expected:
        got = text.stdout.decode().split("\n")
        want = expected.split("\n")
        first = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b),
                     min(len(got), len(want)))
        failures.append(f"--diff: status {text.returncode}, line {first + 1}: "
                        f"{got[first:first + 1]} for {want[first:first + 1]}")
    document = json.loads(run(binary, directory, ["--diff=old.net", "--format=json"]).stdout)
    if document["format"] != 1 or document["list"] != "bbslist.net" or \
            document["old_list"] != "old.net":
        failures.append("--diff document: format, list, old_list")
    listed = document["changes"]
    if len(listed) != len(changes):
        failures.append(f"--diff document: {len(listed)} changes for {len(changes)}")
    for got, (_, _, want) in zip(listed, changes):
        if "report" in want:
            if got["change"] != want["change"] or not same_report(got["report"], want["report"]):
                failures.append(f"--diff document: {got} for {want}")
        elif got != want:
            failures.append(f"--diff document: {got} for {want}")
    want_counts = {"added": counts["added"], "gone": counts["gone"], "moved": counts["moved"],
                   "re_coded": counts["re-coded"], "new_reports": counts["new-report"],
                   "resolved": counts["resolved"]}
    if document["counts"] != want_counts:
        failures.append(f"--diff document counts {document['counts']} for {want_counts}")


def check_check(binary, directory, new, failures):
    result = run(binary, directory, ["--check", "--format=json"])
    document = json.loads(result.stdout)
    reports = reports_of(new)
    if result.returncode != 1 or document["format"] != 1 or \
            document["list"] != "bbslist.net" or \
            document["node_line_count"] != len(new["node_lines"]) or \
            document["in_tree"] != len(tree_nodes(new)):
        failures.append(f"--check document: status {result.returncode}, head "
                        f"{ {k: v for k, v in document.items() if k != 'reports'} }")
    if sorted(report["line"] for report in document["reports"]) != \
            [report["line"] for report in reports] or \
            not all(same_report(report, next(line for line in reports
                                             if line["line"] == report["line"]))
                    for report in document["reports"]):
        failures.append("--check document: the reports of the run document")


def check_against_old(binary, directory, old, new, failures):
    """--check --diff=OLD in text, JSON and HTML: the same reports new, those OLD does not make."""
    want = sorted(report["line"] for report in unmatched(reports_of(new), reports_of(old)))
    want_status = 1 if want else 0
    text = run(binary, directory, ["--check", "--diff=old.net"])
    marked = sorted(int(line.split(":")[1]) for line in text.stdout.decode().splitlines()
                    if ": new: " in line)
    file_lines = {report["line"]: report["file_line"] for report in reports_of(new)}
    if text.returncode != want_status or marked != sorted(file_lines[line] for line in want):
        failures.append(f"--check --diff: status {text.returncode}, {len(marked)} marked "
                        f"for {len(want)}")
    result = run(binary, directory, ["--check", "--diff=old.net", "--format=json"])
    document = json.loads(result.stdout)
    if result.returncode != want_status or document["old_list"] != "old.net" or \
            document["new_reports"] != len(want) or \
            sorted(report["line"] for report in document["reports"] if report["new"]) != want or \
            len(document["reports"]) != len(reports_of(new)):
        failures.append(f"--check --diff document: status {result.returncode}, "
                        f"{document.get('new_reports')} new for {len(want)}")
    page = run(binary, directory, ["--check", "--diff=old.net", "--format=html"])
    if page.returncode != want_status or \
            page.stdout.decode().count("<strong class=\"new-mark\">new:</strong>") != len(want):
        failures.append(f"--check --diff page: status {page.returncode}")


def check_nodes(binary, directory, new, lines, failures):
    nodes = tree_nodes(new)
    reported = reports_of(new)
    for number in list(nodes)[::97] + [report["node"] for report in reported[::7]]:
        result = run(binary, directory, [f"--node={number}", "--format=json"])
        document = json.loads(result.stdout)
        in_tree = document["in_tree"]
        if (result.returncode == 0) != (number in nodes) or document["node"] != number:
            failures.append(f"--node={number}: status {result.returncode}")
            continue
        if number in nodes:
            server, modem, route, listing = nodes[number]
            record = next(line for line in new["node_lines"]
                          if line["node"] == number and line["outcome"] == "tree")
            if in_tree["modem"] != modem or in_tree["level"] != len(route) or \
                    [hop["node"] for hop in in_tree["route"]] != route or \
                    in_tree["line"] != record["line"] or in_tree["listing"] != listing or \
                    in_tree["text"] != lines[record["line"] - 1].text.rstrip(" "):
                failures.append(f"--node={number}: {in_tree}")
        mine = [line for line in reported if line["node"] == number]
        if len(document["reported"]) != len(mine) or \
                not all(same_report(got["report"], want)
                        for got, want in zip(document["reported"], mine)):
            failures.append(f"--node={number}: reported {document['reported']}")


def main():
    binary = sys.argv[1]
    failures = []
    rng = random.Random(18)
    old_lines = random_list(rng, 960)
    new_lines = edited(rng, old_lines)
    with tempfile.TemporaryDirectory() as scratch:
        documents = {}
        for name, lines in (("old", old_lines), ("new", new_lines)):
            os.makedirs(os.path.join(scratch, name))
            with open(os.path.join(scratch, name, "bbslist.net"), "w", newline="") as file:
                file.write(list_text(lines))
            result = run(binary, os.path.join(scratch, name), ["--format=json"])
            if result.returncode != 0:
                print(f"FAIL: the {name} list's run: {result.stderr.decode(errors='replace')}")
                return 1
            documents[name] = json.loads(result.stdout)
        review = os.path.join(scratch, "review")
        os.makedirs(review)
        with open(os.path.join(review, "bbslist.net"), "w", newline="") as file:
            file.write(list_text(new_lines))
        with open(os.path.join(review, "old.net"), "w", newline="") as file:
            file.write(list_text(old_lines))
        if len(documents["new"]["node_lines"]) > 1000 or len(documents["old"]["node_lines"]) < 990:
            failures.append("lists of 1000 node lines")
        before = snapshot(review)
        check_diff(binary, review, documents["old"], documents["new"], failures)
        check_check(binary, review, documents["new"], failures)
        check_against_old(binary, review, documents["old"], documents["new"], failures)
        check_nodes(binary, review, documents["new"], new_lines, failures)
        if snapshot(review) != before:
            failures.append("a review changed the directory")
    for failure in failures[:20]:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
