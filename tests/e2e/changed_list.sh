#!/usr/bin/env bash
# A node list that another process changes while the run reads it ends the run with error 57
# at address 207 before the tree phase, whatever the change: lines added behind the end marker,
# a byte written over in place (the size stays, the modification time moves), or that and the
# modification time set back to what it was (only the time of the status change moves). A list
# that nobody changes in the same situation gives the whole run.
#
# The reading is held up, so that the change surely falls inside it: the list is thousands of
# blank lines, each of them reported, and standard output is a pipe that is held open and not
# read until the change is made. The run blocks on the full pipe while it reads the list.
#
#   changed_list.sh BINARY
set -u
binary=$(realpath "$1")
source "$(dirname "$0")/harness.sh"
run_pid=""
cleanup() {
  [ -n "$run_pid" ] && kill -KILL "$run_pid" 2>/dev/null
  exec 3>&- 4<&-
  end_started_and_remove_scratch
}
trap cleanup EXIT

blank_lines=10000
# Blank lines, each one reported as node 0 without a server, and the end marker.
blank_list() {
  local i
  for ((i = 0; i < blank_lines; i++)); do printf '\r\n'; done
  printf '!EOF\r\n'
}

report_lines() { grep -c "No Server listed" "$1"; }

whole=$scratch/whole
mkdir -p "$whole"
blank_list >"$whole/bbslist.net"
(cd "$whole" && env -u COLUMNS timeout 60 "$binary" >/dev/null 2>&1 </dev/null) ||
  fail "a run without a change failed"

# change ROW: how another process changes the list in RUN_DIR/bbslist.net.
change() {
  case $1 in
    unchanged) ;;
    appended) printf 'notes\r\n' >>bbslist.net ;;
    rewritten) printf 'x' | dd of=bbslist.net bs=1 seek=0 conv=notrunc status=none ;;
    "rewritten, time set back") rewrite_setting_time_back ;;
  esac
}

# The status-change time follows a clock that may tick only every few milliseconds: the
# rewrite is made again, a bounded number of times, until that time has moved, as it would
# for a rewrite made a little later.
rewrite_setting_time_back() {
  local status_changed
  status_changed=$(stat -c %z bbslist.net)
  for _ in $(seq 100); do
    printf 'x' | dd of=bbslist.net bs=1 seek=0 conv=notrunc status=none
    touch -d @946684800 bbslist.net
    [ "$(stat -c %z bbslist.net)" != "$status_changed" ] && return
    sleep 0.01
  done
  fail "the status-change time never moved"
}

for row in unchanged appended rewritten "rewritten, time set back"; do
  dir=$scratch/$row
  mkdir -p "$dir/run"
  blank_list >"$dir/run/bbslist.net"
  # Written long ago, so that a write during the run moves its time whatever the clock's grain.
  touch -d @946684800 "$dir/run/bbslist.net"
  mkfifo "$dir/console"
  exec 3<>"$dir/console"
  (cd "$dir/run" && exec env -u COLUMNS timeout 60 "$binary" >"$dir/console" 2>"$dir/stderr" </dev/null 3>&-) &
  run_pid=$!
  blocked=0
  for _ in $(seq 3000); do
    pid=$(pgrep -P "$run_pid" -x net_tree) &&
      [[ "$(cat "/proc/$pid/wchan" 2>/dev/null)" == *pipe_write* ]] && { blocked=1; break; }
    sleep 0.01
  done
  [ "$blocked" -eq 1 ] || fail "the console never blocked"
  (cd "$dir/run" && change "$row")
  # A reader of its own before the pipe's holder lets go, so that the pipe never lacks one.
  exec 4<"$dir/console"
  timeout 60 cat <&4 >"$dir/stdout" 3>&- &
  reader=$!
  exec 3>&- 4<&-
  wait "$run_pid"
  status=$?
  run_pid=""
  wait "$reader"
  rm "$dir/console"
  tree_file=$dir/run/net_tree.txt
  if [ "$row" == unchanged ]; then
    [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
    cmp -s "$tree_file" "$whole/net_tree.txt" || fail "net_tree.txt differs from a whole run's"
    continue
  fi
  [ "$status" -eq 57 ] || fail "exit status $status, expected 57"
  [ "$(cat "$dir/stderr")" == "net_tree: bbslist.net: changed while it was read; run again" ] ||
    fail "stderr: $(cat "$dir/stderr")"
  [ "$(tail -n 1 "$dir/stdout")" == "Error  57  at Address  207 " ] ||
    fail "console ends with: $(tail -n 1 "$dir/stdout")"
  # Every line was read and reported; the tree phase never began.
  [ "$(report_lines "$tree_file")" -eq "$blank_lines" ] || fail "not every line was reported"
  cmp -s "$tree_file" <(head -c "$(stat -c %s "$tree_file")" "$whole/net_tree.txt") ||
    fail "net_tree.txt is not the start of a whole run's"
  [ "$(ls "$dir/run" | tr '\n' ' ')" == "bbslist.net net_tree.txt " ] ||
    fail "files left: $(ls "$dir/run" | tr '\n' ' ')"
done

[ "$failures" -eq 0 ]
