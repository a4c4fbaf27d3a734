#!/usr/bin/env bash
# Whole-run comparison on the 1000-line generated node lists.
#
# Builds the release net_tree, the node list generator and a do-nothing C++ program, generates
# the 1000-line cases in a temporary directory, and for each case:
#   - times the real net_tree against the sort step alone, sh -c 'LC_ALL=C sort < keys > sorted'
#     on that case's own route keys (captured from net_tree's own sort step), with hyperfine,
#     in rounds that alternate which command goes first; prints the median ratio (for node 1
#     alone, the do-nothing program is timed beside them: the start and end of one more process);
#   - measures the peak resident memory and the page faults of the net_tree process itself
#     (own_usage: its children, the shell and the sort, not counted), against the do-nothing
#     program linked the same way;
#   - counts the instructions of the net_tree process itself with callgrind (children not
#     traced) and shows where they go, phase by phase.
#
# Environment: BUILD_DIR (default: the "bench" preset's build/bench), ROUNDS (3), RUNS (100 per
# command and round), WARMUP (10), SIZE (1000), KEEP_WORK=1 keeps the temporary directory.
set -euo pipefail

readonly source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly rounds="${ROUNDS:-3}"
readonly runs="${RUNS:-100}"
readonly warmup="${WARMUP:-10}"
readonly size="${SIZE:-1000}"
readonly shapes=(wide deep random unknown loop duplicates)
# Node 1 alone: what a run costs beyond the sort step when there is no work, for reference.
readonly reference_cases=(floor)
readonly sort_step="sh -c 'LC_ALL=C sort < keys > sorted'"

# Targets the figures are held against.
readonly max_ratio=1.40
readonly max_extra_rss_kib=1024
readonly max_instructions=3000000

check_tools() {
  local missing=()
  command -v cmake >/dev/null || missing+=(cmake)
  command -v hyperfine >/dev/null || missing+=(hyperfine)
  command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null || missing+=(valgrind)
  command -v nproc >/dev/null || missing+=(coreutils)
  command -v python3 >/dev/null || missing+=(python3)
  command -v sort >/dev/null || missing+=(coreutils)
  if ((${#missing[@]} > 0)); then
    echo "whole_run.sh: missing tools; on Debian install them with:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

build() {
  if [[ -n "${BUILD_DIR:-}" ]]; then
    build_dir="$BUILD_DIR"
    cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DNET_TREE_BENCHMARKS=ON >/dev/null
    cmake --build "$build_dir" --target net_tree generate_node_list do_nothing own_usage \
      -j 8 >/dev/null
  else
    build_dir="$source_dir/build/bench"
    (cd "$source_dir" && cmake --preset bench >/dev/null &&
      cmake --build --preset bench --target net_tree generate_node_list do_nothing own_usage \
        >/dev/null)
  fi
  net_tree="$build_dir/net_tree"
  generator="$build_dir/bench/generate_node_list"
  do_nothing="$build_dir/bench/do_nothing"
  own_usage="$build_dir/bench/own_usage"
}

# A "sort" for PATH that saves the route keys it is given and sorts them with the real sort.
make_capturing_sort() {
  mkdir -p "$work/capture"
  cat >"$work/capture/sort" <<EOF
#!/bin/sh
tee "\$NET_TREE_KEYS_OUT" | LC_ALL=C "$real_sort"
EOF
  chmod +x "$work/capture/sort"
}

# Generates the case, runs net_tree once with the capturing sort and keeps its route keys.
prepare_case() {
  local shape="$1" dir="$work/$1"
  mkdir -p "$dir"
  if [[ "$shape" == floor ]]; then
    printf '    1 Root of the network%s\r\n!EOF\r\n' "$(printf '%54s' '')" >"$dir/bbslist.net"
    echo "floor: node 1 alone, the fixed cost of a run" >"$dir/summary.txt"
  else
    "$generator" "$shape" "$size" >"$dir/bbslist.net" 2>"$dir/summary.txt"
  fi
  (cd "$dir" && NET_TREE_KEYS_OUT="$dir/keys" PATH="$work/capture:$PATH" "$net_tree" >/dev/null)
  LC_ALL=C "$real_sort" <"$dir/keys" >"$dir/sorted_keys"
}

# hyperfine rounds; odd rounds start with net_tree, even rounds with the sort step. The
# reference case times the do-nothing program too.
time_case() {
  local shape="$1" dir="$work/$1" round
  for ((round = 1; round <= rounds; round++)); do
    local commands=("$net_tree" "$sort_step")
    [[ " ${reference_cases[*]} " == *" $shape "* ]] && commands+=("$do_nothing")
    ((round % 2 == 0)) && commands=("$sort_step" "${commands[@]:2}" "$net_tree")
    (cd "$dir" && hyperfine -N --style none --warmup "$warmup" --runs "$runs" \
      --export-json "$dir/round$round.json" "${commands[@]}" >/dev/null 2>>"$dir/hyperfine.log")
  done
}

# Five runs of own_usage on each of net_tree and do_nothing in the case's directory; one line
# "case command peak_rss_kib faults" per run. net_tree runs with the real sort, which own_usage
# leaves out along with the shell.
measure_memory() {
  local shape="$1" dir="$work/$1" i kind
  for i in 1 2 3 4 5; do
    for kind in net_tree do_nothing; do
      local command="$net_tree"
      [[ "$kind" == do_nothing ]] && command="$do_nothing"
      (cd "$dir" && "$own_usage" "$command" 2>&1 >/dev/null) |
        sed -n "s/^peak_rss_kib=\([0-9]*\) minor_faults=\([0-9]*\)\$/$shape $kind \1 \2/p" \
          >>"$work/memory.txt"
    done
  done
}

count_instructions() {
  local shape="$1" dir="$work/$1"
  (cd "$dir" && valgrind --tool=callgrind --trace-children=no \
    --callgrind-out-file="$dir/callgrind.out" "$net_tree" >/dev/null 2>"$dir/callgrind.log")
  callgrind_annotate --inclusive=yes --threshold=100 "$dir/callgrind.out" >"$dir/inclusive.txt"
  callgrind_annotate --threshold=100 "$dir/callgrind.out" >"$dir/exclusive.txt"
}

count_baseline_instructions() {
  (cd "$work" && valgrind --tool=callgrind --trace-children=no \
    --callgrind-out-file="$work/do_nothing.callgrind" "$do_nothing" >/dev/null 2>&1)
}

report() {
  python3 - "$work" "$max_ratio" "$max_extra_rss_kib" "$max_instructions" \
    "${shapes[*]}" "${reference_cases[*]}" "$do_nothing" <<'EOF'
import json, re, statistics, sys
from pathlib import Path

work = Path(sys.argv[1])
max_ratio, max_extra, max_instructions = float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
shapes, reference_cases, do_nothing = sys.argv[5].split(), sys.argv[6].split(), sys.argv[7]
misses = []

def verdict(ok, what):
    if not ok:
        misses.append(what)
    return "ok" if ok else "MISSED"

print("Whole run against the sort step (median wall time over all rounds):")
print(f"{'case':<11} {'net_tree ms':>11} {'sort step ms':>12} {'ratio':>6}   target <= {max_ratio}")
for shape in shapes + reference_cases:
    times = {"net_tree": [], "sort": [], "do_nothing": []}
    for round_file in sorted((work / shape).glob("round*.json")):
        for result in json.loads(round_file.read_text())["results"]:
            command = result["command"]
            kind = ("sort" if command.startswith("sh -c")
                    else "do_nothing" if command == do_nothing else "net_tree")
            times[kind] += result["times"]
    net_tree, sort = statistics.median(times["net_tree"]), statistics.median(times["sort"])
    ratio = net_tree / sort
    outcome = ("reference" if shape in reference_cases
               else verdict(ratio <= max_ratio, f"ratio {shape}"))
    print(f"{shape:<11} {net_tree * 1e3:>11.3f} {sort * 1e3:>12.3f} {ratio:>6.2f}   {outcome}")
    if times["do_nothing"]:
        nothing = statistics.median(times["do_nothing"])
        print(f"{'do-nothing':<11} {nothing * 1e3:>11.3f} {sort * 1e3:>12.3f} {nothing / sort:>6.2f}"
              "   reference: one more process")

print()
print("Peak resident memory (KiB) and page faults of the process alone, children not counted")
print("(own_usage, median of 5 runs; net_tree runs with the real sort):")
print(f"{'case':<11} {'net_tree':>9} {'do-nothing':>10} {'extra':>6} {'faults':>7} "
      f"{'do-nothing':>10}   target extra <= {max_extra}")
samples = {}
for line in (work / "memory.txt").read_text().splitlines():
    shape, kind, rss, faults = line.split()
    samples.setdefault((shape, kind), []).append((int(rss), int(faults)))
def medians(shape, kind):
    runs = samples[(shape, kind)]
    return (statistics.median(r for r, _ in runs), statistics.median(f for _, f in runs))
for shape in shapes:
    (rss, faults), (nothing_rss, nothing_faults) = medians(shape, "net_tree"), medians(shape, "do_nothing")
    extra = rss - nothing_rss
    print(f"{shape:<11} {rss:>9.0f} {nothing_rss:>10.0f} {extra:>6.0f} {faults:>7.0f} "
          f"{nothing_faults:>10.0f}   {verdict(extra <= max_extra, f'memory {shape}')}")

def total(callgrind_out):
    for line in callgrind_out.read_text().splitlines():
        if line.startswith(("summary:", "totals:")):
            return int(line.split()[1])
    raise SystemExit(f"no total in {callgrind_out}")

phases = ["main", "net_tree::ShowBanner", "net_tree::WriteModemLegend", "net_tree::ReadNodeList",
          "net_tree::TraceAndPruneRoutes", "net_tree::WriteNodeDump",
          "net_tree::WriteRouteKeysAndStartSort", "net_tree::RouteKeySort::Finish",
          "net_tree::TransformAndLoadRoutes", "net_tree::DrawTree", "net_tree::WriteTree",
          "net_tree::TerminalConsole::Flush"]

def inclusive(annotation, function):
    # callgrind_annotate lines: "1,234 (12.3%)  file:function(args) [object]"
    best = 0
    pattern = re.compile(r"^\s*([\d,]+) \([^)]*\)\s+\S*?:" + re.escape(function) + r"(\(|\[|\s|$)")
    for line in annotation.splitlines():
        match = pattern.match(line)
        if match:
            best = max(best, int(match.group(1).replace(",", "")))
    return best

print()
baseline = total(work / "do_nothing.callgrind")
print(f"Instructions of the net_tree process (callgrind, children not traced); "
      f"target <= {max_instructions:,}; do-nothing program: {baseline:,}")
for shape in shapes:
    count = total(work / shape / "callgrind.out")
    print(f"{shape}: {count:,}   {verdict(count <= max_instructions, f'instructions {shape}')}")
    annotation = (work / shape / "inclusive.txt").read_text()
    main_cost = inclusive(annotation, "main")
    print(f"  {'before and after main (loader, start-up, exit)':<48} {count - main_cost:>11,}")
    for phase in phases[1:]:
        print(f"  {phase:<48} {inclusive(annotation, phase):>11,}")
    exclusive = (work / shape / "exclusive.txt").read_text().splitlines()
    start = next(i for i, line in enumerate(exclusive) if "file:function" in line) + 2
    print("  most instructions by function (exclusive):")
    for line in [l for l in exclusive[start:] if l.strip()][:8]:
        print("   ", line.strip()[:110])

print()
print("All targets met." if not misses else "Missed: " + ", ".join(misses))
EOF
}

main() {
  check_tools
  real_sort="$(command -v sort)"
  build
  work="$(mktemp -d "${TMPDIR:-/tmp}/net_tree_whole_run.XXXXXX")"
  if [[ "${KEEP_WORK:-0}" != 1 ]]; then trap 'rm -rf "$work"' EXIT; fi
  make_capturing_sort
  echo "cores: $(nproc); $(hyperfine --version); $(valgrind --version); size: $size lines"
  echo "net_tree: $net_tree"
  for shape in "${shapes[@]}" "${reference_cases[@]}"; do
    prepare_case "$shape"
    echo "  $(cat "$work/$shape/summary.txt"); $(wc -l <"$work/$shape/keys") route keys"
  done
  for shape in "${shapes[@]}" "${reference_cases[@]}"; do time_case "$shape"; done
  for shape in "${shapes[@]}"; do measure_memory "$shape"; done
  for shape in "${shapes[@]}"; do count_instructions "$shape"; done
  count_baseline_instructions
  echo
  report
  if [[ "${KEEP_WORK:-0}" == 1 ]]; then echo "work directory kept: $work"; fi
}

main "$@"
