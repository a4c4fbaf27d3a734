#!/usr/bin/env bash
# Runs killed by SIGKILL at random moments leave net_tree.txt as the whole old file or the
# start of the new one, never the new text over the rest of the old. The list makes a tree
# file of about 128 KB, written in more than one piece; the old file is larger than the new
# one and unlike it, so that any mix shows. Each run is started in a session of its own, which
# is ended with the sort it started; 40 runs, each killed within one and a half times the
# length of a whole run (one second at most).
#
#   killed_runs.sh BINARY
set -u
binary=$(realpath "$1")
session=""
# Ends the session of the run, the sort it started included, and waits (two seconds at most)
# until nothing of it runs; what is left of the sort is reaped by init, not by this script.
end_session() {
  [ -n "$session" ] || return 0
  kill -KILL "$session" 2>/dev/null
  pkill -KILL -s "$session" 2>/dev/null
  wait "$session" 2>/dev/null
  for _ in $(seq 200); do
    ps -o stat= -s "$session" | grep -qv '^Z' || break
    sleep 0.01
  done
  session=""
}
source "$(dirname "$0")/harness.sh"
trap 'end_session; end_started_and_remove_scratch' EXIT

mkdir "$scratch/run"
cd "$scratch/run" || exit 1
# Node 1 and a chain of 14 below it, and the other 984 nodes below the end of the chain.
awk 'BEGIN {
  for (n = 1; n <= 999; n++) {
    printf "%5d %-24s %-15s %-11s %-10s %4s %-5s\r\n", n, "Node " n " BBS", "Tarrow",
      "(0625) 0638", "HST", (n == 1 ? "" : n <= 15 ? n - 1 : 15), ""
  }
  printf "!EOF\r\n"
}' >bbslist.net
start_ns=$(date +%s%N)
timeout 10 "$binary" >/dev/null 2>&1 </dev/null || {
  echo "FAIL: the run that is not killed"
  exit 1
}
run_us=$((($(date +%s%N) - start_ns) / 1000))
kill_range_us=$((run_us * 3 / 2 < 999999 ? run_us * 3 / 2 : 999999))
cp net_tree.txt "$scratch/new"
new_size=$(wc -c <"$scratch/new")
for _ in $(seq $((new_size / 16 + 100))); do echo "an old report line"; done >"$scratch/old"

for round in $(seq 40); do
  cp "$scratch/old" net_tree.txt
  setsid "$binary" >/dev/null 2>&1 </dev/null &
  session=$!
  sleep "$(printf '0.%06d' $(((RANDOM * 32768 + RANDOM) % kill_range_us)))"
  end_session
  if cmp -s net_tree.txt "$scratch/old"; then continue; fi
  size=$(wc -c <net_tree.txt)
  if [ "$size" -gt "$new_size" ] || ! cmp -s -n "$size" net_tree.txt "$scratch/new"; then
    fail "round $round: net_tree.txt of $size bytes is neither the old file nor a start of the new"
  fi
done 2>/dev/null
[ "$failures" -eq 0 ] && echo "killed_runs: all checks passed"
[ "$failures" -eq 0 ]
