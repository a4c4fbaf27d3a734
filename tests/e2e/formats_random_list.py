#!/usr/bin/env python3
"""--format=json or --format=dot on random node lists of a few hundred lines, checked against
the tree file of the same run and against a run without the option.

The tree file is the reference: its report lines, and its tree lines read cell by cell (a node's
server is the nearest node one cell to the left on its line or above). The JSON document must
hold every node line once, in line order, with the fields the list gives it, and either the
outcome "tree" for a drawn node (with its drawn level) or the words of its report; its tree must
hold every drawn node once, under its server, in drawing order. The DOT digraph must be accepted
by dot -Tsvg and have the legend, one vertex per drawn node, with its listing as its tooltip,
and exactly the edges of the tree, in drawing order; no two of its boxes may overlap, and the
picture dot draws must be no more than three times as tall as it is wide, nor as wide as tall.

  formats_random_list.py NET_TREE json|dot
"""
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
MODEMS = [("HST/DS", "{D}"), ("USR/DS", "{D}"), ("HST", "{H}"), ("V32", "{V}"),
          ("CmpCom", "{C}"), ("2400", "{2}"), ("1200", "{1}"), ("9600", "{?}"), ("", "{?}")]
BANNER_AND_LEGEND_LINES = 15
UNIT = 8  # a tree cell of five characters and its code field of three


def node_line(number_field, modem, server_field, name="Generated BBS"):
    """A node line: the number right-aligned in columns 2-5, the name from column 7, the modem
    type from column 60, the server right-aligned in columns 71-74."""
    line = f" {number_field:>4} {name}".ljust(59) + modem.ljust(6)
    return line.ljust(70) + f"{server_field:>4}"


class Line:
    def __init__(self, node, modem, server, number_field=None, server_field=None,
                 name="Generated BBS"):
        self.node = node
        self.modem, self.code = modem
        self.server = server
        self.name = name
        self.text = node_line(number_field or str(node), self.modem,
                              server_field if server_field is not None else
                              ("" if server == 0 else str(server)), name)


def random_list(rng, size):
    """About `size` node lines: a tree of distinct numbers (node 0 and negative numbers among
    them, servers listed before and after their nodes, no route deeper than 20 levels) and
    every kind of bad entry."""
    numbers = rng.sample([n for n in range(-999, 10000) if n != 1], size + 40)
    depth = {1: 1}
    lines = [Line(1, rng.choice(MODEMS), 0, server_field=str(rng.choice([0, 7, 999])))]
    for number in numbers[:size]:
        server = rng.choice([n for n in depth if depth[n] < 20] if rng.random() < 0.3
                            else list(depth)[-40:])
        if depth[server] >= 20:
            server = 1
        depth[number] = depth[server] + 1
        lines.append(Line(number, rng.choice(MODEMS), server))
    rng.shuffle(lines)
    spare = iter(numbers[size:])
    drawn = [line for line in lines]
    faults = []
    for _ in range(8):  # no server, an empty line, a duplicate
        faults.append(Line(next(spare), rng.choice(MODEMS), 0))
        faults.append(Line(0, ("", "{?}"), 0, number_field=""))
        twin = rng.choice(drawn)
        faults.append(Line(twin.node, rng.choice(MODEMS), rng.choice([1, twin.server])))
    for _ in range(3):  # out of range, an unknown server with a node behind it, a loop
        faults.append(Line(10000, rng.choice(MODEMS), 1, number_field="1E4"))
        orphan, follower = next(spare), next(spare)
        missing = next(spare)
        faults.append(Line(orphan, rng.choice(MODEMS), missing))
        faults.append(Line(follower, rng.choice(MODEMS), orphan))
        first, second = next(spare), next(spare)
        faults.append(Line(first, rng.choice(MODEMS), second))
        faults.append(Line(second, rng.choice(MODEMS), first))
    for fault in faults:
        lines.insert(rng.randrange(len(lines) + 1), fault)
    return lines


def number_field(value):
    text = str(value)
    return f"{text:>4}" if len(text) <= 4 else "%" + text + " "


def read_tree_file(path):
    """The report lines, and the drawn nodes in drawing order as (node, server, level, code)."""
    with open(path, "rb") as tree_file:
        lines = tree_file.read().decode("cp437").split("\r\n")
    assert lines[-1] == "", "the tree file ends with CR LF"
    lines = lines[BANNER_AND_LEGEND_LINES:-1]
    reports = []
    while lines[0].startswith("<Error> Node "):
        reports.append(lines.pop(0))
    assert lines.pop(0) == "", "an empty line stands between the reports and the tree"
    drawn = []
    latest_at_level = {}
    for row in lines:
        assert len(row) % UNIT == 0, f"tree line of whole units: {row!r}"
        for level in range(1, len(row) // UNIT + 1):
            unit = row[(level - 1) * UNIT:level * UNIT]
            if unit[1:5].strip():
                node = int(unit[1:5])
                drawn.append((node, latest_at_level.get(level - 1), level, unit[5:8]))
                latest_at_level[level] = node
    return reports, drawn


def run(binary, directory, arguments, node_list_text):
    os.makedirs(directory)
    with open(os.path.join(directory, "bbslist.net"), "w", newline="") as node_list:
        node_list.write(node_list_text)
    wrapper = os.environ.get("NET_TREE_E2E_WRAPPER", "").split()
    environment = {k: v for k, v in os.environ.items() if k != "COLUMNS"}
    result = subprocess.run(wrapper + [binary] + arguments, cwd=directory, env=environment,
                            stdin=subprocess.DEVNULL, capture_output=True, check=False)
    return result


def check(condition, message, failures):
    if not condition:
        failures.append(message)


def depth_first(nodes, server, placed):
    for node in nodes:
        placed.append((node["node"], server, node["modem"]))
        depth_first(node["children"], node["node"], placed)


def check_json(document, lines, reports, drawn, failures):
    check(document["format"] == 1, "format 1", failures)
    check(document["title"] == "Tarrowmesh Network Tree Version 6.0", "title", failures)
    check(document["date"] == "16th February 1992", "date", failures)
    records = document["node_lines"]
    check(len(records) == len(lines), f"{len(records)} node lines for {len(lines)}", failures)
    drawn_level = {node: level for node, _, level, _ in drawn}
    seen_in_tree = set()
    report_lines = []
    for number, (record, line) in enumerate(zip(records, lines), start=1):
        where = f"line {number}"
        check(record["line"] == number, f"{where}: numbered {record['line']}", failures)
        check(record["node"] == line.node, f"{where}: node {record['node']}", failures)
        server = 0 if line.node == 1 else line.server
        check(record["server"] == server, f"{where}: server {record['server']}", failures)
        check(record["modem"] == line.code, f"{where}: modem {record['modem']}", failures)
        if record["outcome"] == "tree":
            check(line.node in drawn_level and line.node not in seen_in_tree,
                  f"{where}: node {line.node} in the tree once", failures)
            check(record["level"] == drawn_level.get(line.node),
                  f"{where}: level {record['level']}", failures)
            seen_in_tree.add(line.node)
        else:
            check(record["outcome"] == "report" and record["level"] == 0,
                  f"{where}: outcome {record['outcome']}", failures)
            report_lines.append("<Error> Node " + number_field(line.node) + ": " +
                                record["report"])
    check(seen_in_tree == set(drawn_level), "every drawn node has its line", failures)
    check(sorted(report_lines) == sorted(reports), "the reports are those of the tree file",
          failures)
    placed = []
    depth_first(document["tree"], None, placed)
    check([(node, server) for node, server, _ in placed] ==
          [(node, server) for node, server, _, _ in drawn],
          "the tree nests every drawn node under its server, in drawing order", failures)
    code_of = {}
    for line in lines:  # the first line of a number is the one that stays
        code_of.setdefault(line.node, line.code)
    check(all(modem == code_of[node] for node, _, modem in placed),
          "the tree's modem codes are those of the lines", failures)
    check(all(code == code_of[node] for node, _, _, code in drawn if node > 0),
          "the tree file shows the same modem codes", failures)


def boxes_overlap(a, b):
    """Whether two boxes, (x, y, width, height) in inches, overlap."""
    return abs(a[0] - b[0]) < (a[2] + b[2]) / 2 and abs(a[1] - b[1]) < (a[3] + b[3]) / 2


def check_dot(text, drawn, failures):
    head = ['digraph "net_tree" {', "  layout=neato;", "  splines=line;",
            "  outputorder=edgesfirst;"]
    rows = text.split("\n")
    check(rows[:4] == head and rows[-2:] == ["}", ""], "the head and tail of the digraph",
          failures)
    legend = re.findall(r'^  "legend" \[shape=none.*?\n    </table>>\];$', text, re.M | re.S)
    check(len(legend) == 1 and legend[0].count("\n") == 10, "one legend of seven codes", failures)
    vertices = re.findall(r'^  "n(-?\d+)" \[label="-?\d+\\n\{.\}", fillcolor="#[0-9A-F]{6}", '
                          r'width=([0-9.]+), height=([0-9.]+), pos="(-?[0-9.]+),(-?[0-9.]+)!", '
                          r'tooltip="Generated BBS"\];$', text, re.M)
    edges = [(int(a), int(b)) for a, b in re.findall(r'^  "n(-?\d+)" -> "n(-?\d+)";$', text,
                                                     re.M)]
    check(len(vertices) + len(edges) + 4 + 11 + 1 + 1 == len(rows) - 1,
          "only the legend, vertices and edges", failures)
    check([int(v[0]) for v in vertices] == [node for node, _, _, _ in drawn],
          "one vertex per drawn node", failures)
    check(edges == [(server, node) for node, server, _, _ in drawn if server is not None],
          "the edges are exactly the tree's, in drawing order", failures)
    boxes = [(float(x), float(y), float(w), float(h)) for _, w, h, x, y in vertices]
    check(not any(boxes_overlap(a, b) for i, a in enumerate(boxes) for b in boxes[i + 1:]),
          "no two boxes overlap", failures)
    svg = subprocess.run(["dot", "-Tsvg"], input=text.encode(), capture_output=True, check=False)
    check(svg.returncode == 0 and b"<svg" in svg.stdout,
          f"dot -Tsvg accepts it: {svg.stderr.decode(errors='replace')}", failures)
    size = re.search(rb'<svg width="(\d+)pt" height="(\d+)pt"', svg.stdout)
    check(size is not None and int(size[2]) <= 3 * int(size[1]) and
          int(size[1]) <= 3 * int(size[2]),
          f"a picture about as wide as tall: {size and size.groups()}", failures)


def main():
    binary, mode = sys.argv[1], sys.argv[2]
    if mode == "dot" and shutil.which("dot") is None:
        print("skipped: needs dot (Debian package graphviz)")
        return SKIPPED
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for seed in (1992, 2026, 6):
            lines = random_list(random.Random(seed), 300)
            text = "".join(line.text + "\r\n" for line in lines) + "!EOF\r\n"
            plain = run(binary, os.path.join(scratch, f"plain{seed}"), [], text)
            exported = run(binary, os.path.join(scratch, f"{mode}{seed}"), [f"--format={mode}"],
                           text)
            round_failures = []
            check(plain.returncode == 0 and exported.returncode == 0,
                  f"exit statuses {plain.returncode} and {exported.returncode}: "
                  f"{exported.stderr.decode(errors='replace')}", round_failures)
            check(exported.stderr == b"", "nothing on standard error", round_failures)
            names = sorted(os.listdir(os.path.join(scratch, f"{mode}{seed}")))
            check(names == ["bbslist.net", "net_tree.txt"], f"files left: {names}",
                  round_failures)
            with open(os.path.join(scratch, f"plain{seed}", "net_tree.txt"), "rb") as a, \
                    open(os.path.join(scratch, f"{mode}{seed}", "net_tree.txt"), "rb") as b:
                check(a.read() == b.read(), "the same tree file as without the option",
                      round_failures)
            if not round_failures:
                reports, drawn = read_tree_file(
                    os.path.join(scratch, f"{mode}{seed}", "net_tree.txt"))
                check(len(drawn) > 200 and len(reports) > 30,
                      f"a list worth checking: {len(drawn)} drawn, {len(reports)} reports",
                      round_failures)
                if mode == "json":
                    check_json(json.loads(exported.stdout), lines, reports, drawn,
                               round_failures)
                else:
                    check_dot(exported.stdout.decode(), drawn, round_failures)
            failures += [f"seed {seed}: {failure}" for failure in round_failures]
    for failure in failures[:20]:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
