#!/usr/bin/env bash
# Every signal that would end the process stops a run: each one during a slow sort (a fake
# "sort" first on PATH that sleeps before it sorts), SIGINT while the console blocks on a pipe
# that nobody reads, and SIGINT while a huge sparse node list is read. Each run must end by the
# signal itself (status 128 + N), with one line on standard error, the tree file holding what
# was written before the signal up to a whole line, the sort and everything it started ended,
# and no file changing after the program has gone. A SIGKILL of the run's whole process group
# during the sort, which the program cannot see, must end the sort too.
#
#   signals.sh BINARY FIXTURE_DIR
#
# FIXTURE_DIR holds bbslist.net and head.txt (the tree file up to the empty line before the
# tree). The runs start in the background with SIGINT and SIGQUIT at their default actions, as
# for a program started from a terminal (a background job of a script starts with them ignored).
set -u
binary=$(realpath "$1")
fixture=$(realpath "$2")
real_sort=$(command -v sort)
source "$(dirname "$0")/harness.sh"

# Waits, a bounded time, until the named file holds a line.
await_file() {
  for _ in $(seq 3000); do
    [ -s "$1" ] && [ "$(tail -c 1 "$1")" == "" ] && return 0
    sleep 0.01
  done
  return 1
}

# Gone, or ended and waiting for a parent to reap it.
has_ended() {
  local state
  state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null)
  [ -z "$state" ] || [ "$state" == Z ] || [ "$state" == X ]
}

# The names, sizes and checksums of the files in a directory.
snapshot() { (cd "$1" && for name in *; do echo "$name $(stat -c %s "$name") $(cksum <"$name")"; done); }

# A sort that writes its own pid and the pid of a sleeping child, sleeps, then sorts.
slow_sort() {
  cat <<EOF
#!/bin/sh
sleep 30 &
echo \$! > "$1/sleeper.tmp"; mv "$1/sleeper.tmp" "$1/sleeper"
echo \$\$ > "$1/sort.tmp"; mv "$1/sort.tmp" "$1/sort"
wait
exec $real_sort "\$@"
EOF
}

# start_run DIR [STDOUT]: starts net_tree in DIR/run with DIR/bin first on PATH.
start_run() {
  (
    cd "$1/run" || exit 1
    exec env --default-signal=INT,QUIT -u COLUMNS PATH="$1/bin:/usr/bin:/bin" timeout 60 "$binary" \
      >"${2:-$1/stdout}" 2>"$1/stderr" </dev/null
  ) &
  run_pid=$!
  started+=("$run_pid")
}

# The pid of net_tree under timeout, in the job started last.
net_tree_pid() {
  for _ in $(seq 3000); do
    local pid
    pid=$(pgrep -P "$run_pid" -x net_tree) && { echo "$pid"; return 0; }
    sleep 0.01
  done
  return 1
}

# expect_interrupted NUMBER NAME: the run ended by the signal, said so, and left nothing behind.
expect_interrupted() {
  wait "$run_pid" 2>/dev/null
  status=$?
  # timeout passes on the status of a command that a signal ended.
  [ "$status" -eq $((128 + $1)) ] || fail "exit status $status, expected $((128 + $1))"
  [ "$(cat "$dir/stderr")" == "net_tree: interrupted by $2" ] || fail "stderr: $(cat "$dir/stderr")"
  grep -q "^Error " "$dir/stdout" && fail "an error line on the console"
}

count=0
for signal in INT TERM HUP QUIT USR1 USR2 ALRM VTALRM PROF XCPU; do
  row="SIG$signal during the sort"
  count=$((count + 1))
  dir=$scratch/$count
  mkdir -p "$dir/bin" "$dir/run"
  slow_sort "$dir" >"$dir/bin/sort"
  chmod +x "$dir/bin/sort"
  cp "$fixture/bbslist.net" "$dir/run/"
  start_run "$dir"
  if ! await_file "$dir/sleeper" || ! await_file "$dir/sort"; then
    fail "the sort did not start"
    continue
  fi
  sort_pid=$(cat "$dir/sort")
  sleeper_pid=$(cat "$dir/sleeper")
  started+=("$sort_pid" "$sleeper_pid")
  sort_group=$(ps -o pgid= -p "$sort_pid" | tr -d ' ')
  pid=$(net_tree_pid) || { fail "no net_tree process"; continue; }
  kill "-$signal" "$pid"
  expect_interrupted "$(kill -l "$signal")" "SIG$signal"
  has_ended "$sort_pid" || fail "the sort lives on"
  has_ended "$sleeper_pid" || fail "the sort's child lives on"
  for member in $(pgrep -g "$sort_group"); do
    has_ended "$member" || fail "process $member of the sort's group lives on"
  done
  cmp -s "$dir/run/net_tree.txt" "$fixture/head.txt" || fail "net_tree.txt differs from head.txt"
  cmp -s "$dir/stdout" <(tr -d '\r' <"$fixture/head.txt") || fail "console differs from head.txt"
  [ "$(ls "$dir/run" | tr '\n' ' ')" == "bbslist.net net_tree.tm1 net_tree.tm2 net_tree.txt " ] ||
    fail "files left: $(ls "$dir/run" | tr '\n' ' ')"
  # The sort was ended while it slept, before it wrote anything.
  [ ! -s "$dir/run/net_tree.tm2" ] || fail "the sort wrote net_tree.tm2"
  before=$(snapshot "$dir/run")
  sleep 1
  [ "$(snapshot "$dir/run")" == "$before" ] || fail "a file changed after the exit"
done

# A SIGKILL of the run's whole process group, as `timeout -s KILL` or a cancelled job sends it:
# net_tree has no say in it, and the sort, in a process group of its own, must end with it all
# the same. The fake sort writes its pid and sleeps (30 s at most) in short steps.
row="SIGKILL to the run's process group during the sort"
dir=$scratch/group_kill
mkdir -p "$dir/bin" "$dir/run"
cat >"$dir/bin/sort" <<EOF
#!/bin/sh
echo \$\$ > "$dir/sort.tmp"; mv "$dir/sort.tmp" "$dir/sort"
for step in \$(seq 300); do sleep 0.1; done
exec $real_sort "\$@"
EOF
chmod +x "$dir/bin/sort"
cp "$fixture/bbslist.net" "$dir/run/"
(
  cd "$dir/run" || exit 1
  exec env -u COLUMNS PATH="$dir/bin:/usr/bin:/bin" timeout -s KILL 2 "$binary" \
    >"$dir/stdout" 2>"$dir/stderr" </dev/null
) &
run_pid=$!
started+=("$run_pid")
if await_file "$dir/sort"; then
  sort_pid=$(cat "$dir/sort")
  started+=("$sort_pid")
  sort_group=$(ps -o pgid= -p "$sort_pid" | tr -d ' ')
  [ -n "$sort_group" ] || sort_group=$sort_pid
  wait "$run_pid" 2>/dev/null
  status=$?
  [ "$status" -eq 137 ] || fail "exit status $status, expected 137 (killed)"
  # The sort's last short sleep may still be ending.
  for _ in $(seq 200); do
    has_ended "$sort_pid" && ! pgrep -g "$sort_group" >/dev/null && break
    sleep 0.01
  done
  has_ended "$sort_pid" || fail "the sort lives on"
  for member in $(pgrep -g "$sort_group"); do
    has_ended "$member" || fail "process $member of the sort's group lives on"
  done
else
  fail "the sort did not start"
fi

# A list whose tree file takes about 160 KB and its console more: a chain from node 1 down to
# node 19 and 981 nodes below node 19, each on a line of 20 cells.
big_list() {
  local node
  printf ' %4d %-53s%-11s%4d\r\n' 1 "Harbour Lights BBS" HST 0
  for node in $(seq 2 19); do printf ' %4d %-53s%-11s%4d\r\n' "$node" "Chain BBS" V32 $((node - 1)); done
  for node in $(seq 1000 1980); do printf ' %4d %-53s%-11s%4d\r\n' "$node" "Leaf BBS" 2400 19; done
  printf '!EOF\r\n'
}

row="SIGINT while the console blocks"
dir=$scratch/console
mkdir -p "$dir/bin" "$dir/run" "$dir/whole"
big_list >"$dir/run/bbslist.net"
cp "$dir/run/bbslist.net" "$dir/whole/"
(cd "$dir/whole" && env -u COLUMNS timeout 60 "$binary" >/dev/null 2>&1 </dev/null)
# A pipe that is held open for reading and never read: the console's writes fill it and block.
mkfifo "$dir/console"
exec 3<>"$dir/console"
start_run "$dir" "$dir/console"
pid=$(net_tree_pid) || fail "no net_tree process"
blocked=0
for _ in $(seq 3000); do
  [[ "$(cat "/proc/$pid/wchan" 2>/dev/null)" == *pipe_write* ]] && { blocked=1; break; }
  sleep 0.01
done
[ "$blocked" -eq 1 ] || fail "the console never blocked"
kill -INT "$pid"
: >"$dir/stdout"
expect_interrupted 2 SIGINT
exec 3>&-
tree_file=$dir/run/net_tree.txt
whole=$dir/whole/net_tree.txt
size=$(stat -c %s "$tree_file")
[ "$size" -gt "$(stat -c %s "$fixture/head.txt")" ] || fail "the tree file holds only $size bytes"
[ "$size" -lt "$(stat -c %s "$whole")" ] || fail "the tree file is whole, the console never blocked"
cmp -s "$tree_file" <(head -c "$size" "$whole") || fail "the tree file is not the start of a whole run's"
[ "$(tail -c 2 "$tree_file" | od -An -c | tr -d ' ')" == '\r\n' ] || fail "the tree file ends inside a line"
before=$(snapshot "$dir/run")
sleep 1
[ "$(snapshot "$dir/run")" == "$before" ] || fail "a file changed after the exit"

row="SIGINT while a 4 GiB sparse list is read"
dir=$scratch/sparse
mkdir -p "$dir/bin" "$dir/run"
# Nothing but zero bytes, read as lines of 255 each, every one reported: without a look at the
# signal between lines the reading goes on for many seconds and the tree file grows all along.
truncate -s 4G "$dir/run/bbslist.net"
start_run "$dir" /dev/null
pid=$(net_tree_pid) || fail "no net_tree process"
started+=("$pid")
sleep 0.5
kill -INT "$pid"
for _ in $(seq 100); do
  has_ended "$pid" && break
  sleep 0.01
done
if ! has_ended "$pid"; then
  fail "still running 1 s after the signal"
  kill -KILL "$pid"
fi
: >"$dir/stdout"
expect_interrupted 2 SIGINT
rm "$dir/run/bbslist.net"
tree_file=$dir/run/net_tree.txt
[ "$(tail -c 2 "$tree_file" | od -An -c | tr -d ' ')" == '\r\n' ] || fail "the tree file ends inside a line"
before=$(snapshot "$dir/run")
sleep 1
[ "$(snapshot "$dir/run")" == "$before" ] || fail "a file changed after the exit"

[ "$failures" -eq 0 ]
