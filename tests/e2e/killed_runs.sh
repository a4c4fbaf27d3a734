#!/usr/bin/env bash
# Runs killed by SIGKILL at random moments leave net_tree.txt as the whole old file or the
# start of the new one, never the new text over the rest of the old. The old file is larger
# than the new one and unlike it, so that any mix shows. Each run is started in a session of
# its own, which is ended with the sort it started; 40 runs, each killed within 40 ms.
#
#   killed_runs.sh BINARY NODE_LIST
set -u
binary=$(realpath "$1")
node_list=$(realpath "$2")
scratch=$(mktemp -d)
session=""
# Ends the session of the run, the sort it started included, and waits (two seconds at most)
# until nothing of it is left.
end_session() {
  [ -n "$session" ] || return 0
  kill -KILL "$session" 2>/dev/null
  pkill -KILL -s "$session" 2>/dev/null
  for _ in $(seq 200); do
    pgrep -s "$session" >/dev/null || break
    sleep 0.01
  done
  wait "$session" 2>/dev/null
  session=""
}
trap 'end_session; rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir "$scratch/run"
cd "$scratch/run" || exit 1
cp "$node_list" bbslist.net
timeout 10 "$binary" >/dev/null 2>&1 </dev/null || {
  echo "FAIL: the run that is not killed"
  exit 1
}
cp net_tree.txt "$scratch/new"
new_size=$(wc -c <"$scratch/new")
for _ in $(seq $((new_size / 16 + 100))); do echo "an old report line"; done >"$scratch/old"

for round in $(seq 40); do
  cp "$scratch/old" net_tree.txt
  setsid timeout 10 "$binary" >/dev/null 2>&1 </dev/null &
  session=$!
  sleep "0.0$((RANDOM % 40))"
  end_session
  if cmp -s net_tree.txt "$scratch/old"; then continue; fi
  size=$(wc -c <net_tree.txt)
  if [ "$size" -gt "$new_size" ] || ! cmp -s -n "$size" net_tree.txt "$scratch/new"; then
    fail "round $round: net_tree.txt of $size bytes is neither the old file nor a start of the new"
  fi
done
[ "$failures" -eq 0 ] && echo "killed_runs: all checks passed"
[ "$failures" -eq 0 ]
