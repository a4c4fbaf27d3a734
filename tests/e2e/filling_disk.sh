#!/usr/bin/env bash
# Nothing silently lost when the disk fills. A fake "sort" first on PATH copies net_tree.txt
# aside as it starts: the copy holds the banner, the legend and the reports, written out before
# the sort ran. Run as root, the run directory is a tmpfs of 256 KiB that the fake sort fills
# (with files each below its file size limit) before it sorts: the run ends in 61 or 73 with
# net_tree.txt holding the reports, and any further line on standard error says which file is
# incomplete. Not run as root, or where the tmpfs cannot be mounted, that row is skipped and
# says why.
#
#   filling_disk.sh BINARY FIXTURE_DIR
#
# FIXTURE_DIR holds bbslist.net and head.txt (net_tree.txt up to the empty line before the tree).
set -u
binary=$(realpath "$1")
fixture=$(realpath "$2")
real_sort=$(command -v sort)
source "$(dirname "$0")/harness.sh"
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted"
  end_started_and_remove_scratch
}
trap cleanup EXIT

# run_in DIR SORT_BODY: net_tree in DIR/run with SORT_BODY as the fake sort's script; its
# output goes to DIR/stdout and DIR/stderr.
run_in() {
  mkdir -p "$1/bin" "$1/run"
  printf '#!/bin/sh\n%s\n' "$2" >"$1/bin/sort"
  chmod +x "$1/bin/sort"
  cp "$fixture/bbslist.net" "$1/run/"
  (cd "$1/run" && exec env -u COLUMNS PATH="$1/bin:/usr/bin:/bin" timeout 20 "$binary" \
    >"$1/stdout" 2>"$1/stderr" </dev/null)
  status=$?
}

row="the reports are on disk when the sort starts"
dir=$scratch/copy
run_in "$dir" "cp \"$dir/run/net_tree.txt\" \"$dir/copy\"; exec $real_sort"
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$dir/stderr")"
cmp -s "$dir/copy" "$fixture/head.txt" || fail "the copy differs from head.txt"

row="a sort that fills a 256 KiB tmpfs"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: $row: mounting a tmpfs needs root"
else
  dir=$scratch/small
  mkdir -p "$dir/run"
  if ! mount -t tmpfs -o size=256k tmpfs "$dir/run"; then
    echo "skipped: $row: the tmpfs cannot be mounted here"
  else
    mounted=$dir/run
    fill='i=0; while [ $i -lt 100 ] && head -c 4000 /dev/zero >"'$dir/run'/fill.$i" 2>/dev/null; do i=$((i + 1)); done'
    run_in "$dir" "$fill; exec $real_sort"
    [ "$status" -eq 61 ] || [ "$status" -eq 73 ] || fail "exit status $status, expected 61 or 73"
    cmp -s "$dir/run/net_tree.txt" "$fixture/head.txt" || fail "net_tree.txt does not hold the reports"
    head -n 1 "$dir/stderr" | grep -q "^net_tree: " || fail "stderr: $(cat "$dir/stderr")"
    tail -n +2 "$dir/stderr" | grep -qv "^net_tree: .*; the file is incomplete$" &&
      fail "stderr: $(cat "$dir/stderr")"
    echo "$row: status $status, $(head -n 1 "$dir/stderr")"
    umount "$mounted" && mounted=""
  fi
fi

[ "$failures" -eq 0 ]
