#!/usr/bin/env bash
# Two runs in one directory. First, a second run that starts while the first waits for its sort
# (the sort on PATH holds until the second run has ended): the second stops with error 75 and
# changes nothing, even with another node list in place, and the first still draws the tree of
# its own list. Then 30 pairs of runs started together: every run either draws the tree of a run
# alone or stops with error 75, and the tree file is always that of a run alone.
set -u
binary=$1
fixture_dir=$2
other_list=$3
source "$(dirname "$0")/harness.sh"
in_use_line="Error  75  at Address  110 "
in_use_reason="net_tree: net_tree.txt: in use by another run"

fresh_run_directory() {
  rm -rf "$scratch/run"
  mkdir "$scratch/run"
  cp "$fixture_dir/bbslist.net" "$scratch/run/"
}

# Waits up to 10 seconds for the file $1.
await() {
  for _ in $(seq 1000); do
    [ -e "$1" ] && return 0
    sleep 0.01
  done
  return 1
}

mkdir "$scratch/bin" "$scratch/marks"
cat >"$scratch/bin/sort" <<SORT
#!/bin/sh
: >"$scratch/marks/sort_started"
for _ in \$(seq 1000); do [ -e "$scratch/marks/release" ] && break; sleep 0.01; done
exec /usr/bin/sort
SORT
chmod +x "$scratch/bin/sort"

fresh_run_directory
cd "$scratch/run" || exit 1
env -u COLUMNS PATH="$scratch/bin:/usr/bin:/bin" timeout 10 "$binary" \
  >"$scratch/first.stdout" 2>"$scratch/first.stderr" </dev/null &
first=$!
if await "$scratch/marks/sort_started"; then
  # The first run's route keys, in the run directory that only its owner may write.
  own_keys=net_tree.tm1
  cp "$own_keys" "$scratch/keys_before"
  cp "$other_list" bbslist.net
  env -u COLUMNS timeout 10 "$binary" >"$scratch/second.stdout" 2>"$scratch/second.stderr" </dev/null
  status=$?
  [ "$status" -eq 75 ] || fail "second run: exit status $status, expected 75"
  [ "$(cat "$scratch/second.stdout")" == "$in_use_line" ] || fail "second run: console [$(cat "$scratch/second.stdout")]"
  [ "$(cat "$scratch/second.stderr")" == "$in_use_reason" ] || fail "second run: stderr [$(cat "$scratch/second.stderr")]"
  cmp -s "$own_keys" "$scratch/keys_before" || fail "second run: the first run's route keys changed"
else
  fail "the first run's sort never started"
fi
: >"$scratch/marks/release"
wait "$first"
status=$?
[ "$status" -eq 0 ] || fail "first run: exit status $status: $(cat "$scratch/first.stderr")"
cmp -s "$scratch/first.stdout" "$fixture_dir/expected.stdout" || fail "first run: console differs"
cmp -s net_tree.txt "$fixture_dir/expected.txt" || fail "first run: net_tree.txt differs"

# Checks one run of a pair: $1 names its output files, $2 is its exit status.
check_pair_run() {
  case $2 in
    0) cmp -s "$scratch/$1.stdout" "$fixture_dir/expected.stdout" || fail "pair $pair, $1: status 0 with another console" ;;
    75)
      [ "$(cat "$scratch/$1.stdout")" == "$in_use_line" ] && [ "$(cat "$scratch/$1.stderr")" == "$in_use_reason" ] ||
        fail "pair $pair, $1: status 75: $(cat "$scratch/$1.stderr")"
      overlaps=$((overlaps + 1)) ;;
    *) fail "pair $pair, $1: exit status $2: $(cat "$scratch/$1.stderr")" ;;
  esac
}

overlaps=0
for pair in $(seq 30); do
  fresh_run_directory
  cd "$scratch/run" || exit 1
  env -u COLUMNS timeout 10 "$binary" >"$scratch/a.stdout" 2>"$scratch/a.stderr" </dev/null &
  a=$!
  env -u COLUMNS timeout 10 "$binary" >"$scratch/b.stdout" 2>"$scratch/b.stderr" </dev/null &
  b=$!
  wait "$a"
  status_a=$?
  wait "$b"
  status_b=$?
  check_pair_run a "$status_a"
  check_pair_run b "$status_b"
  cmp -s net_tree.txt "$fixture_dir/expected.txt" || fail "pair $pair: net_tree.txt differs"
  left=$(ls -A | tr '\n' ' ')
  [ "$left" == "bbslist.net net_tree.txt " ] || fail "pair $pair: files left: $left"
done
echo "$overlaps of 30 pairs overlapped"
exit "$failures"
