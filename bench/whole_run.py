#!/usr/bin/env python3
"""Interleaved timing rounds and the reports of whole_run.sh.

  whole_run.py time whole WORK NET_TREE DO_NOTHING FLOOR_REPLAY ROUNDS WARMUP
  whole_run.py time compare WORK OLD NEW ROUNDS WARMUP
  whole_run.py time yardstick WORK ROUNDS WARMUP
  whole_run.py report WORK

"time" runs every command of the mode once per round, in an order whose first command moves on
by one each round (and that is reversed on every other pass through all the starts, so that each
command goes before and after each of its neighbours equally often), and writes the time of each
command in each round to WORK/times.json. "report" reads them (and, for the whole mode, the
memory and instruction figures that whole_run.sh gathered) and prints the median of the
per-round ratios with their 10th and 90th percentiles.
"""
import gc
import json
import os
import re
import statistics
import sys
import time
from pathlib import Path

CASES = ["node1", "wide", "deep", "random", "unknown", "loop", "duplicates"]
CASE_TITLES = {"node1": "node 1 alone"}
SORT_STEP = ["/bin/sh", "-c", "sort < keys > sorted"]
NEW_NAME_SORT_STEP = ["/bin/sh", "-c", "sort < keys > sorted.{round}"]

# Targets of the whole mode.
MAX_NODE1_RATIO = 1.65
MAX_OWN_WORK = 0.15
MAX_EXTRA_RSS_KIB = 1024
# The target of the whole mode for lists longer than the node table's default capacity, which
# hold their lines to 10,000 entries and more: each shape at most this much of its sort step.
MAX_LARGE_LIST_RATIO = 2.3


def title(case):
    return CASE_TITLES.get(case, case)


class Command:
    """One command of a round: where it runs, and the files removed before each start of it.

    `{round}` in an argument stands for the number of the round."""

    def __init__(self, name, argv, cwd, remove_before=(), remove_after=(), sweep=(),
                 sweep_every=1):
        self.name, self.argv, self.cwd = name, argv, str(cwd)
        self.remove_before = [str(Path(cwd) / name) for name in remove_before]
        self.remove_after = [str(Path(cwd) / name) for name in remove_after]
        self.sweep = [Path(cwd) / pattern for pattern in sweep]
        self.sweep_every = sweep_every

    def sweep_after(self, round_index):
        """Removes the files of the sweep patterns after every `sweep_every` rounds."""
        if (round_index + 1) % self.sweep_every == 0:
            for pattern in self.sweep:
                for path in pattern.parent.glob(pattern.name):
                    remove(path)

    def argv_of(self, round_number):
        return [argument.replace("{round}", str(round_number)) for argument in self.argv]


def order_of_round(commands, round_index):
    count = len(commands)
    first = round_index % count
    order = commands[first:] + commands[:first]
    return order[::-1] if (round_index // count) % 2 else order


def remove(path):
    try:
        os.unlink(path)
    except FileNotFoundError:
        pass


def run_rounds(commands, rounds, warmup, error_log):
    """Times each command once per round; gives {name: [nanoseconds per round]}.

    Every command starts the same way: the same environment (ours, with LC_ALL=C, which net_tree
    gives its sort as well), standard input and output on /dev/null, standard error to the log,
    posix_spawn and waitpid between two readings of the clock. What is done for one command but
    not another (its directory entered, its output removed) happens before the clock starts or
    after it stops."""
    environment = dict(os.environ, LC_ALL="C")
    null = os.open(os.devnull, os.O_RDWR)
    errors = os.open(error_log, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
    actions = [(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, null, 1),
               (os.POSIX_SPAWN_DUP2, errors, 2)]
    times = {command.name: [] for command in commands}
    gc.disable()
    try:
        for round_index in range(warmup + rounds):
            round_number = round_index - warmup
            for command in order_of_round(commands, round_index):
                os.chdir(command.cwd)
                for path in command.remove_before:
                    remove(path)
                argv = command.argv_of(round_index)
                start = time.perf_counter_ns()
                pid = os.posix_spawn(argv[0], argv, environment, file_actions=actions)
                _, status = os.waitpid(pid, 0)
                elapsed = time.perf_counter_ns() - start
                for path in command.remove_after:
                    remove(path)
                if status != 0:
                    sys.exit(f"whole_run.py: {command.name} ({' '.join(argv)}) in {command.cwd} "
                             f"ended with wait status {status}; see {error_log}")
                if round_number >= 0:
                    times[command.name].append(elapsed)
            for command in commands:
                command.sweep_after(round_index)
            gc.collect()
    finally:
        gc.enable()
        os.close(null)
        os.close(errors)
    return times


def arguments_of(variable):
    """The net_tree arguments that whole_run.sh gives in the environment variable."""
    return os.environ.get(variable, "").split()


def whole_commands(work, net_tree, do_nothing, floor_replay):
    commands = []
    net_tree_argv = [net_tree] + arguments_of("WHOLE_RUN_NET_TREE_ARGS")
    for case in CASES:
        commands += [
            Command(f"run {case}", net_tree_argv, work / "run" / case),
            # The sort inside a run writes net_tree.tm2 where no file has the name; so does this
            # one, its output removed before the clock starts, which costs it nothing and starts
            # no process. A file cut to length 0 instead is flushed at the sort's close (ext4
            # does so for a file it was asked to cut), a cost that a run does not have. "time
            # yardstick" compares this way with a new name at every start and with the same name
            # removed as the clock stops.
            Command(f"sort {case}", SORT_STEP, work / "sort" / case, remove_before=["sorted"]),
            Command(f"floor {case}", [floor_replay], work / "floor" / case),
        ]
    commands.append(Command("do-nothing", [do_nothing], work))
    return commands


def compare_commands(work, old, new):
    commands = []
    old_argv = [old] + arguments_of("WHOLE_RUN_OLD_ARGS")
    new_argv = [new] + arguments_of("WHOLE_RUN_NET_TREE_ARGS")
    for case in CASES:
        commands += [Command(f"old {case}", old_argv, work / "old" / case),
                     Command(f"new {case}", new_argv, work / "new" / case)]
    return commands


def yardstick_commands(work):
    commands = []
    for case in CASES:
        commands += [
            Command(f"removed before {case}", SORT_STEP, work / "removed_before" / case,
                    remove_before=["sorted"]),
            Command(f"removed after {case}", SORT_STEP, work / "removed_after" / case,
                    remove_after=["sorted"]),
            Command(f"new name {case}", NEW_NAME_SORT_STEP, work / "new_name" / case,
                    sweep=["sorted.*"]),
            Command(f"new names kept {case}", NEW_NAME_SORT_STEP, work / "new_names_kept" / case,
                    sweep=["sorted.*"], sweep_every=20),
            Command(f"cut {case}", SORT_STEP, work / "cut" / case),
        ]
    return commands


def time_mode(arguments):
    mode, work = arguments[0], Path(arguments[1]).resolve()
    rounds, warmup = int(arguments[-2]), int(arguments[-1])
    binaries = [str(Path(binary).resolve()) for binary in arguments[2:-2]]
    commands = {"whole": whole_commands, "compare": compare_commands,
                "yardstick": yardstick_commands}[mode](work, *binaries)
    started = time.monotonic()
    times = run_rounds(commands, rounds, warmup, work / "errors.log")
    record = {"mode": mode, "binaries": binaries, "rounds": rounds, "warmup": warmup,
              "size": int(os.environ.get("WHOLE_RUN_SIZE", "1000")),
              "seconds": round(time.monotonic() - started, 1), "times_ns": times}
    (work / "times.json").write_text(json.dumps(record))


# Statistics over the rounds.

def ratios(times, numerator, denominator):
    return [a / b for a, b in zip(times[numerator], times[denominator])]


def spread(values):
    """Median, 10th and 90th percentile."""
    deciles = statistics.quantiles(values, n=10, method="inclusive")
    return statistics.median(values), deciles[0], deciles[8]


def ms(times, name):
    return statistics.median(times[name]) / 1e6


def held(ok):
    return "held" if ok else "NOT HELD"


def report_whole(work, record):
    times = record["times_ns"]
    print(f"Whole run against the sort step with a fresh output: {record['rounds']} rounds, "
          f"{record['seconds']} s; median of the per-round ratios [p10-p90]")
    print(f"{'case':<13} {'net_tree ms':>11} {'sort ms':>8} {'ratio':>6} {'p10-p90':>11} "
          f"{'floor replay':>12} {'p10-p90':>11} {'ratio - node 1':>14}")
    medians = {}
    for case in CASES:
        run, floor = ratios(times, f"run {case}", f"sort {case}"), ratios(
            times, f"floor {case}", f"sort {case}")
        (ratio, low, high), (floor_ratio, floor_low, floor_high) = spread(run), spread(floor)
        medians[case] = ratio
        own = "" if case == "node1" else f"{ratio - medians['node1']:+.3f}"
        print(f"{title(case):<13} {ms(times, f'run {case}'):>11.3f} {ms(times, f'sort {case}'):>8.3f} "
              f"{ratio:>6.3f} {low:>5.3f}-{high:.3f} {floor_ratio:>12.3f} "
              f"{floor_low:>5.3f}-{floor_high:.3f} {own:>14}")
    nothing, low, high = spread(ratios(times, "do-nothing", "sort node1"))
    print(f"{'do-nothing':<13} {ms(times, 'do-nothing'):>11.3f} {ms(times, 'sort node1'):>8.3f} "
          f"{nothing:>6.3f} {low:>5.3f}-{high:.3f}   (against node 1 alone's sort step)")

    memory = memory_medians(work)
    print()
    print("Peak resident memory (KiB) and minor page faults of the process alone, its children "
          "not counted")
    print("(own_usage, median of 5 runs; net_tree with the real sort):")
    print(f"{'case':<13} {'net_tree':>9} {'do-nothing':>10} {'extra':>6} {'faults':>7} "
          f"{'do-nothing':>10}")
    for case in CASES:
        (rss, faults), (nothing_rss, nothing_faults) = memory[case, "net_tree"], memory[
            case, "do_nothing"]
        print(f"{title(case):<13} {rss:>9.0f} {nothing_rss:>10.0f} {rss - nothing_rss:>6.0f} "
              f"{faults:>7.0f} {nothing_faults:>10.0f}")

    print()
    report_instructions(work)

    print()
    print("Targets:")
    if record.get("size", 1000) > 1000:
        for case in CASES[1:]:
            print(f"  {case}: {medians[case]:.3f} <= {MAX_LARGE_LIST_RATIO} of the sort step at "
                  f"{record['size']} lines: {held(medians[case] <= MAX_LARGE_LIST_RATIO)}")
        return
    print(f"  node 1 alone {medians['node1']:.3f} <= {MAX_NODE1_RATIO} of the sort step: "
          f"{held(medians['node1'] <= MAX_NODE1_RATIO)}")
    for case in CASES[1:]:
        own = medians[case] - medians["node1"]
        print(f"  {case}: {medians[case]:.3f} - {medians['node1']:.3f} = {own:.3f} <= "
              f"{MAX_OWN_WORK}: {held(own <= MAX_OWN_WORK)}")
    for case in CASES[1:]:
        extra = memory[case, "net_tree"][0] - memory[case, "do_nothing"][0]
        print(f"  {case}: peak RSS {extra:.0f} KiB above the do-nothing program <= "
              f"{MAX_EXTRA_RSS_KIB}: {held(extra <= MAX_EXTRA_RSS_KIB)}")


def memory_medians(work):
    samples = {}
    for line in (work / "memory.txt").read_text().splitlines():
        case, kind, rss, faults = line.split()
        samples.setdefault((case, kind), []).append((int(rss), int(faults)))
    return {key: (statistics.median(r for r, _ in runs), statistics.median(f for _, f in runs))
            for key, runs in samples.items()}


def instruction_total(callgrind_out):
    for line in callgrind_out.read_text().splitlines():
        if line.startswith(("summary:", "totals:")):
            return int(line.split()[1])
    raise SystemExit(f"no total in {callgrind_out}")


PHASES = ["net_tree::ShowBanner", "net_tree::WriteModemLegend", "net_tree::ReadNodeList",
          "net_tree::TraceAndPruneRoutes", "net_tree::WriteNodeDump",
          "net_tree::WriteRouteKeysAndStartSort", "net_tree::SortAndLoadRoutes",
          "net_tree::TransformRoutes", "net_tree::RouteKeySort::Finish", "net_tree::LoadRoutes",
          "net_tree::DrawTree", "net_tree::WriteTree",
          "net_tree::TerminalConsole::Flush"]


def inclusive(annotation, function):
    # callgrind_annotate lines: "1,234 (12.3%)  file:function(args) [object]"
    pattern = re.compile(r"^\s*([\d,]+) \([^)]*\)\s+\S*?:" + re.escape(function) + r"(\(|\[|\s|$)")
    counts = [int(match.group(1).replace(",", ""))
              for match in map(pattern.match, annotation.splitlines()) if match]
    return max(counts, default=None)


def report_instructions(work):
    print("Instructions of the process alone (callgrind, children not traced; reported, not "
          f"targeted): do-nothing {instruction_total(work / 'do_nothing.callgrind'):,}, "
          f"floor replay {instruction_total(work / 'floor_replay.callgrind'):,}")
    for case in CASES:
        directory = work / "callgrind" / case
        count = instruction_total(directory / "callgrind.out")
        print(f"{title(case)}: {count:,}")
        annotation = (directory / "inclusive.txt").read_text()
        main_cost = inclusive(annotation, "main") or 0
        print(f"  {'before and after main (loader, start-up, exit)':<48} {count - main_cost:>11,}")
        for phase in PHASES:
            cost = inclusive(annotation, phase)
            print(f"  {phase:<48} {'-' if cost is None else f'{cost:,}':>11}")
        exclusive = (directory / "exclusive.txt").read_text().splitlines()
        start = next(i for i, line in enumerate(exclusive) if "file:function" in line) + 2
        print("  most instructions by function (exclusive):")
        for line in [line for line in exclusive[start:] if line.strip()][:8]:
            print("   ", line.strip()[:110])


def verdict(low, high):
    if high < 1.0:
        return "faster, outside the noise"
    if low > 1.0:
        return "slower, outside the noise"
    return "within the noise"


def report_compare(work, record):
    times = record["times_ns"]
    print(f"NEW / OLD, paired: {record['rounds']} rounds, {record['seconds']} s")
    print(f"{'case':<13} {'OLD ms':>8} {'NEW ms':>8} {'NEW/OLD':>8} {'p10-p90':>11} "
          f"{'NEW faster':>10}   {'instructions OLD':>16} {'NEW':>11}   outcome")
    for case in CASES:
        paired = ratios(times, f"new {case}", f"old {case}")
        ratio, low, high = spread(paired)
        faster = sum(value < 1.0 for value in paired) / len(paired)
        counts = [instruction_total(work / "callgrind" / kind / case / "callgrind.out")
                  for kind in ("old", "new")]
        print(f"{title(case):<13} {ms(times, f'old {case}'):>8.3f} {ms(times, f'new {case}'):>8.3f} "
              f"{ratio:>8.3f} {low:>5.3f}-{high:.3f} {faster:>10.0%}   {counts[0]:>16,} "
              f"{counts[1]:>11,}   {verdict(low, high)}")
    print("A difference is outside the noise when the p10-p90 range of the paired per-round "
          "ratios leaves out 1.0;\n\"NEW faster\" is the share of the rounds in which NEW took "
          "less time than OLD.")


YARDSTICK_BASE = "removed before"
YARDSTICK_VARIANTS = ["removed after", "new name", "new names kept", "cut"]


def report_yardstick(record):
    times = record["times_ns"]
    print(f"Ways of the sort step against its output removed before the clock starts: "
          f"{record['rounds']} rounds, {record['seconds']} s;\nthe way / removed before, median "
          f"[p10-p90]")
    print(f"{'case':<13} {'before ms':>9}" + "".join(f" {variant:>20}" for variant in
                                                     YARDSTICK_VARIANTS))
    for case in CASES:
        base = f"{YARDSTICK_BASE} {case}"
        cells = []
        for variant in YARDSTICK_VARIANTS:
            ratio, low, high = spread(ratios(times, f"{variant} {case}", base))
            cells.append(f"{ratio:.3f} [{low:.3f}-{high:.3f}]")
        print(f"{title(case):<13} {ms(times, base):>9.3f}" +
              "".join(f" {cell:>20}" for cell in cells))
    print("\"removed after\": the same name, removed as the clock stops; \"new name\": sorted.N, "
          "a new name at every start, removed at\nthe end of the round; \"new names kept\": "
          "removed every 20 rounds; \"cut\": written over its own previous output.")


def report(work):
    record = json.loads((work / "times.json").read_text())
    if record["mode"] == "whole":
        report_whole(work, record)
    elif record["mode"] == "compare":
        report_compare(work, record)
    else:
        report_yardstick(record)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "time":
        time_mode(sys.argv[2:])
    elif len(sys.argv) == 3 and sys.argv[1] == "report":
        report(Path(sys.argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
