#!/usr/bin/env bash
# Whole runs of net_tree on the generated node lists (1000 lines, or SIZE) and on node 1 alone.
#
#   bench/whole_run.sh                      the figures and the targets
#   bench/whole_run.sh --compare OLD NEW    two net_tree binaries, paired: NEW / OLD per case
#   bench/whole_run.sh --yardstick          the sort step's fresh output against two other ways
#
# Builds the release net_tree, the node list generator and the baselines (a do-nothing program
# and the floor replay, linked as net_tree is), makes every case in a temporary directory and
# times the commands with whole_run.py: every command once per round, the first one moving on
# each round, many rounds; each figure is the median of the per-round ratios, with their 10th
# and 90th percentiles. The whole mode then measures the peak resident memory of the net_tree
# process alone (own_usage) and counts its instructions (callgrind, children not traced).
#
# Environment: BUILD_DIR (default: the "bench" preset's build/bench), ROUNDS (whole mode and
# --compare 1000, --yardstick 500), WARMUP (10 rounds, not counted), SIZE (1000 lines, at most
# 10999), NET_TREE_ARGS (the arguments of every net_tree run; default --capacity=SIZE above
# 1000 lines, none otherwise), OLD_ARGS (those of OLD in --compare; default NET_TREE_ARGS),
# KEEP_WORK=1 keeps the temporary directory.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly source_dir
readonly warmup="${WARMUP:-10}"
readonly size="${SIZE:-1000}"
readonly shapes=(wide deep random unknown loop duplicates)
readonly cases=(node1 "${shapes[@]}")
# A list longer than the node table takes by default needs --capacity; a binary without the
# option, built with a larger table, runs with an empty NET_TREE_ARGS.
if [[ -v NET_TREE_ARGS ]]; then
  read -r -a net_tree_args <<<"$NET_TREE_ARGS"
elif ((size > 1000)); then
  net_tree_args=("--capacity=$size")
else
  net_tree_args=()
fi
read -r -a old_args <<<"${OLD_ARGS-${net_tree_args[*]}}"
# whole_run.py starts the timed runs with them.
export WHOLE_RUN_NET_TREE_ARGS="${net_tree_args[*]}" WHOLE_RUN_OLD_ARGS="${old_args[*]}" \
  WHOLE_RUN_SIZE="$size"

usage() {
  echo "usage: bench/whole_run.sh [--compare OLD_NET_TREE NEW_NET_TREE | --yardstick]" >&2
  exit 2
}

check_tools() {
  local missing=()
  command -v cmake >/dev/null || missing+=(cmake)
  command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null || missing+=(valgrind)
  command -v python3 >/dev/null || missing+=(python3)
  command -v sort >/dev/null && command -v nproc >/dev/null || missing+=(coreutils)
  if ((${#missing[@]} > 0)); then
    echo "whole_run.sh: missing tools; on Debian install them with:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

build() {
  local targets=(net_tree generate_node_list do_nothing floor_replay own_usage)
  if [[ -n "${BUILD_DIR:-}" ]]; then
    build_dir="$BUILD_DIR"
    cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DNET_TREE_BENCHMARKS=ON >/dev/null
    cmake --build "$build_dir" --target "${targets[@]}" -j 5 >/dev/null
  else
    build_dir="$source_dir/build/bench"
    (cd "$source_dir" && cmake --preset bench >/dev/null &&
      cmake --build --preset bench --target "${targets[@]}" -j 5 >/dev/null)
  fi
  net_tree="$build_dir/net_tree"
  generator="$build_dir/bench/generate_node_list"
  do_nothing="$build_dir/bench/do_nothing"
  floor_replay="$build_dir/bench/floor_replay"
  own_usage="$build_dir/bench/own_usage"
}

# The case's node list in $work/lists/CASE, with a line that says what it holds.
generate_case() {
  local case="$1" dir="$work/lists/$1"
  mkdir -p "$dir"
  if [[ "$case" == node1 ]]; then
    printf '    1 Root of the network%s\r\n!EOF\r\n' "$(printf '%54s' '')" >"$dir/bbslist.net"
    echo "node 1 alone: what a run costs with no work" >"$dir/summary.txt"
  else
    "$generator" "$case" "$size" >"$dir/bbslist.net" 2>"$dir/summary.txt"
  fi
}

# The route keys that net_tree hands its sort on the case, in $work/lists/CASE/keys: a "sort"
# first on PATH saves them and sorts them with the real sort.
capture_keys() {
  local case="$1" dir="$work/lists/$1"
  mkdir -p "$work/capture" "$dir/run"
  cat >"$work/capture/sort" <<EOF
#!/bin/sh
tee "\$NET_TREE_KEYS_OUT" | LC_ALL=C "$(command -v sort)"
EOF
  chmod +x "$work/capture/sort"
  cp "$dir/bbslist.net" "$dir/run/"
  (cd "$dir/run" && NET_TREE_KEYS_OUT="$dir/keys" PATH="$work/capture:$PATH" \
    "$net_tree" "${net_tree_args[@]}" >/dev/null)
}

# Copies FILE of every case's list into $work/PLACE/CASE for each PLACE.
place() {
  local file="$1" case place
  shift
  for case in "${cases[@]}"; do
    for place in "$@"; do
      mkdir -p "$work/$place/$case"
      cp "$work/lists/$case/$file" "$work/$place/$case/"
    done
  done
}

prepare_cases() {
  local case
  for case in "${cases[@]}"; do
    generate_case "$case"
    if [[ "$1" != compare ]]; then
      capture_keys "$case"
      echo "  $(cat "$work/lists/$case/summary.txt"); route keys:" \
        "$(wc -l <"$work/lists/$case/keys")"
    fi
  done
}

# Five runs of own_usage on each of net_tree and do_nothing in the case's directory; one line
# "case command peak_rss_kib faults" per run. net_tree runs with the real sort, which own_usage
# leaves out along with the shell.
measure_memory() {
  local case kind command
  for case in "${cases[@]}"; do
    for _ in 1 2 3 4 5; do
      for kind in net_tree do_nothing; do
        command=("$net_tree" "${net_tree_args[@]}")
        [[ "$kind" == do_nothing ]] && command=("$do_nothing")
        (cd "$work/run/$case" && "$own_usage" "${command[@]}" 2>&1 >/dev/null) |
          sed -n "s/^peak_rss_kib=\([0-9]*\) minor_faults=\([0-9]*\)\$/$case $kind \1 \2/p" \
            >>"$work/memory.txt"
      done
    done
  done
}

# callgrind of BINARY ARGUMENTS... in DIR (which holds what it reads), with the two annotations.
count_instructions() {
  local dir="$1" binary="$2"
  shift 2
  (cd "$dir" && valgrind --tool=callgrind --trace-children=no \
    --callgrind-out-file="$dir/callgrind.out" "$binary" "$@" >/dev/null 2>"$dir/callgrind.log")
  callgrind_annotate --inclusive=yes --threshold=100 "$dir/callgrind.out" >"$dir/inclusive.txt"
  callgrind_annotate --threshold=100 "$dir/callgrind.out" >"$dir/exclusive.txt"
}

# Copies of the binaries in $work/bin/DIR, by their names, are what is run: a binary just written
# by the linker ran 3 % slower here than a copy of itself (paired NEW/OLD 0.97, where two copies
# give 1.00), and the shell and the sort that it is compared with are files installed long ago.
copy_binaries() {
  local dir="$work/bin/$1" binary
  shift
  mkdir -p "$dir"
  for binary in "$@"; do cp "$binary" "$dir/"; done
}

whole() {
  copy_binaries whole "$net_tree" "$do_nothing" "$floor_replay"
  net_tree="$work/bin/whole/net_tree"
  do_nothing="$work/bin/whole/do_nothing"
  floor_replay="$work/bin/whole/floor_replay"
  prepare_cases whole
  place bbslist.net run callgrind
  place keys sort floor
  "$python" "$source_dir/bench/whole_run.py" time whole "$work" "$net_tree" "$do_nothing" \
    "$floor_replay" "${ROUNDS:-1000}" "$warmup"
  measure_memory
  local case
  for case in "${cases[@]}"; do
    count_instructions "$work/callgrind/$case" "$net_tree" "${net_tree_args[@]}"
  done
  (cd "$work/floor/node1" && valgrind --tool=callgrind --trace-children=no \
    --callgrind-out-file="$work/floor_replay.callgrind" "$floor_replay" >/dev/null 2>&1)
  (cd "$work" && valgrind --tool=callgrind --trace-children=no \
    --callgrind-out-file="$work/do_nothing.callgrind" "$do_nothing" >/dev/null 2>&1)
}

compare() {
  local old new case
  old="$work/bin/old/$(basename "$1")"
  new="$work/bin/new/$(basename "$2")"
  copy_binaries old "$1"
  copy_binaries new "$2"
  prepare_cases compare
  place bbslist.net old new callgrind/old callgrind/new
  "$python" "$source_dir/bench/whole_run.py" time compare "$work" "$old" "$new" \
    "${ROUNDS:-1000}" "$warmup"
  for case in "${cases[@]}"; do
    count_instructions "$work/callgrind/old/$case" "$old" "${old_args[@]}"
    count_instructions "$work/callgrind/new/$case" "$new" "${net_tree_args[@]}"
  done
}

yardstick() {
  prepare_cases yardstick
  place keys removed_before removed_after new_name new_names_kept cut
  "$python" "$source_dir/bench/whole_run.py" time yardstick "$work" "${ROUNDS:-500}" "$warmup"
}

main() {
  local mode=whole old="" new=""
  case "${1:-}" in
    "") ;;
    --compare)
      (($# == 3)) || usage
      mode=compare old="$(realpath "$2")" new="$(realpath "$3")"
      [[ -x "$old" && -x "$new" ]] || usage
      ;;
    --yardstick)
      (($# == 1)) || usage
      mode=yardstick
      ;;
    *) usage ;;
  esac
  check_tools
  python="$(command -v python3)"
  build
  work="$(mktemp -d "${TMPDIR:-/tmp}/net_tree_whole_run.XXXXXX")"
  if [[ "${KEEP_WORK:-0}" != 1 ]]; then trap 'rm -rf "$work"' EXIT; fi
  echo "cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg); $(valgrind --version);" \
    "size: $size lines; net_tree ${net_tree_args[*]:-(no arguments)}"
  if [[ "$mode" == compare ]]; then
    echo "OLD: $old"
    echo "NEW: $new"
  else
    echo "net_tree: $net_tree"
  fi
  local started=$SECONDS
  case "$mode" in
    whole) whole ;;
    compare) compare "$old" "$new" ;;
    yardstick) yardstick ;;
  esac
  echo
  "$python" "$source_dir/bench/whole_run.py" report "$work"
  echo
  echo "whole_run.sh took $((SECONDS - started)) s"
  if [[ "${KEEP_WORK:-0}" == 1 ]]; then echo "work directory kept: $work"; fi
}

main "$@"
