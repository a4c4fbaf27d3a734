#!/usr/bin/env bash
# The lock belongs to the run directory. A second run while the first waits on a slow sort
# (a fake "sort" first on PATH that holds until it is released, ten seconds at most) stops with
# error 75, even after net_tree.txt was removed or renamed, and creates no net_tree.txt. A run
# killed by SIGKILL leaves its temporary files, in the run directory where only its owner may
# write it and in its private directory where the group may write too; the next run replaces
# the ones and removes the other. Two runs in two directories whose
# net_tree.txt are links to /dev/null, or to one shared file, do not exclude each other.
#
#   run_directory_lock.sh BINARY FIXTURE_DIR
set -u
binary=$(realpath "$1")
fixture=$(realpath "$2")
real_sort=$(command -v sort)
source "$(dirname "$0")/harness.sh"
# The fake sorts that wait for the release end first.
cleanup() {
  : >"$scratch/release"
  end_started_and_remove_scratch
}
trap cleanup EXIT

# A sort that marks its start, holds until released (at most 10 seconds), then sorts.
mkdir "$scratch/bin"
cat >"$scratch/bin/sort" <<SORT
#!/bin/sh
mkdir -p "$scratch/started" && : >"$scratch/started/\$\$"
for _ in \$(seq 1000); do [ -e "$scratch/release" ] && break; sleep 0.01; done
exec $real_sort
SORT
chmod +x "$scratch/bin/sort"

# Waits up to 10 seconds until N sorts have started.
await_sorts() {
  for _ in $(seq 1000); do
    [ "$(ls "$scratch/started" 2>/dev/null | wc -l)" -ge "$1" ] && return 0
    sleep 0.01
  done
  return 1
}

# start_run DIR NAME: net_tree in DIR with the slow sort, in the background.
start_run() {
  (cd "$1" && exec env -u COLUMNS PATH="$scratch/bin:/usr/bin:/bin" timeout 20 "$binary" \
    >"$scratch/$2.stdout" 2>"$scratch/$2.stderr" </dev/null) &
  started+=($!)
}

fresh() {
  rm -rf "$scratch/started" "$scratch/release" "$1"
  mkdir -p "$1"
  cp "$fixture/bbslist.net" "$1/"
}

for how in "rm net_tree.txt" "mv net_tree.txt published.txt"; do
  row="$how during a run"
  dir=$scratch/run
  fresh "$dir"
  start_run "$dir" first
  first=${started[-1]}
  if await_sorts 1; then
    (cd "$dir" && $how)
    (cd "$dir" && env -u COLUMNS timeout 10 "$binary" >"$scratch/second.stdout" \
      2>"$scratch/second.stderr" </dev/null)
    status=$?
    [ "$status" -eq 75 ] || fail "second run: exit status $status, expected 75"
    [ "$(cat "$scratch/second.stdout")" == "Error  75  at Address  110 " ] ||
      fail "second run: console $(cat "$scratch/second.stdout")"
    [ "$(cat "$scratch/second.stderr")" == "net_tree: net_tree.txt: in use by another run" ] ||
      fail "second run: stderr $(cat "$scratch/second.stderr")"
    [ "$how" != "rm net_tree.txt" ] || [ ! -e "$dir/net_tree.txt" ] ||
      fail "second run: it created net_tree.txt"
  else
    fail "the first run's sort never started"
  fi
  : >"$scratch/release"
  wait "$first"
  status=$?
  [ "$status" -eq 0 ] || fail "first run: exit status $status: $(cat "$scratch/first.stderr")"
  cmp -s "$scratch/first.stdout" "$fixture/expected.stdout" || fail "first run: console differs"
done

for mode in 755 775; do
  row="a run killed by SIGKILL during the sort, directory mode $mode"
  dir=$scratch/run
  fresh "$dir"
  chmod "$mode" "$dir"
  start_run "$dir" killed
  killed=${started[-1]}
  if await_sorts 1; then
    pkill -KILL -P "$killed" -x net_tree
    wait "$killed" 2>/dev/null
    : >"$scratch/release"
    if [ "$mode" = 755 ]; then
      [ -f "$dir/net_tree.tm1" ] || fail "no route keys were left"
      [ "$(cd "$dir" && echo .net_tree.*)" == ".net_tree.*" ] || fail "a private directory was made"
    else
      [ "$(cd "$dir" && echo .net_tree.*)" != ".net_tree.*" ] || fail "no private directory was left"
    fi
    (cd "$dir" && env -u COLUMNS timeout 10 "$binary" >"$scratch/next.stdout" 2>&1 </dev/null)
    status=$?
    [ "$status" -eq 0 ] || fail "next run: exit status $status: $(cat "$scratch/next.stdout")"
    [ "$(ls -A "$dir" | tr '\n' ' ')" == "bbslist.net net_tree.txt " ] ||
      fail "the next run left: $(ls -A "$dir" | tr '\n' ' ')"
  else
    fail "the sort never started"
  fi
done

for shared in /dev/null "$scratch/shared.txt"; do
  row="two directories, net_tree.txt a link to $shared"
  fresh "$scratch/a"
  fresh "$scratch/b"
  ln -s "$shared" "$scratch/a/net_tree.txt"
  ln -s "$shared" "$scratch/b/net_tree.txt"
  start_run "$scratch/a" a
  a=${started[-1]}
  start_run "$scratch/b" b
  b=${started[-1]}
  # Both hold their lock at once while their sorts wait.
  await_sorts 2 || fail "the two sorts were never waiting together"
  : >"$scratch/release"
  wait "$a"
  status_a=$?
  wait "$b"
  status_b=$?
  [ "$status_a" -eq 0 ] || fail "a: exit status $status_a: $(cat "$scratch/a.stderr")"
  [ "$status_b" -eq 0 ] || fail "b: exit status $status_b: $(cat "$scratch/b.stderr")"
  cmp -s "$scratch/a.stdout" "$fixture/expected.stdout" || fail "a: console differs"
  cmp -s "$scratch/b.stdout" "$fixture/expected.stdout" || fail "b: console differs"
done

[ "$failures" -eq 0 ]
