#!/usr/bin/env bash
# One file under two names: net_tree.txt that is bbslist.net (a symbolic or a hard link), and a
# standard output that is net_tree.txt or bbslist.net, in the modes that write net_tree.txt; and
# a standard output that is a list a review reads, bbslist.net or OLD. Each row ends in error 75
# at its address with the node list byte for byte as it was and nothing written to the file
# refused; a device under two names is no one file.
#
#   same_file.sh BINARY FIXTURE_DIR
set -u
binary=$(realpath "$1")
fixture=$(realpath "$2")
source "$(dirname "$0")/harness.sh"

count=0
# run_row NAME SETUP OUTPUT MODE...: SETUP runs in a fresh run directory; OUTPUT is where
# standard output goes (">name" or ">>name", relative to the run directory); MODE the options.
run_row() {
  row=$1
  local setup=$2 output=$3
  shift 3
  count=$((count + 1))
  dir=$scratch/$count
  mkdir -p "$dir/run"
  cp "$fixture/bbslist.net" "$dir/run/"
  (
    cd "$dir/run" || exit 1
    eval "$setup"
    eval "exec $output"
    exec env -u COLUMNS timeout 10 "$binary" "$@" 2>"$dir/stderr" </dev/null
  ) >"$dir/stdout"
  status=$?
}

# expect_refused ADDRESS REASON: error 75 at ADDRESS, the list as it was.
expect_refused() {
  [ "$status" -eq 75 ] || fail "exit status $status, expected 75"
  grep -qx "Error  75  at Address  $1 " "$dir/stdout" "$dir/stderr" ||
    fail "no error line with address $1"
  grep -qx "net_tree: $2" "$dir/stderr" || fail "stderr: $(cat "$dir/stderr")"
  cmp -s "$dir/run/bbslist.net" "$fixture/bbslist.net" || fail "bbslist.net changed"
}

run_row "net_tree.txt a symbolic link to bbslist.net" "ln -s bbslist.net net_tree.txt" ""
expect_refused 113 "net_tree.txt: is bbslist.net itself"
[ "$(cat "$dir/stdout")" == "Error  75  at Address  113 " ] || fail "console: $(cat "$dir/stdout")"

run_row "net_tree.txt a hard link to bbslist.net" "ln bbslist.net net_tree.txt" "" --format=json
expect_refused 113 "net_tree.txt: is bbslist.net itself"
[ ! -s "$dir/stdout" ] || fail "standard output was written"

run_row "draw into net_tree.txt" "" ">net_tree.txt"
expect_refused 114 "standard output is net_tree.txt"
[ ! -s "$dir/run/net_tree.txt" ] || fail "net_tree.txt was written"

run_row "JSON into net_tree.txt" "echo old >net_tree.txt" ">>net_tree.txt" --format=json
expect_refused 114 "standard output is net_tree.txt"
[ "$(cat "$dir/run/net_tree.txt")" == old ] || fail "net_tree.txt was written"

run_row "DOT onto the end of bbslist.net" "" ">>bbslist.net" --format=dot
expect_refused 115 "standard output is bbslist.net"

run_row "HTML page into net_tree.txt" "echo old >net_tree.txt" ">>net_tree.txt" --format=html
expect_refused 114 "standard output is net_tree.txt"
[ "$(cat "$dir/run/net_tree.txt")" == old ] || fail "net_tree.txt was written"

# The console of a draw run is standard output itself: its error line goes to standard error.
run_row "draw onto the end of bbslist.net" "" ">>bbslist.net"
expect_refused 115 "standard output is bbslist.net"

# The reviews write nothing but standard output, which must not be a list they read; the error
# line of a review without a format, whose console is standard output, goes to standard error.
review_rows=(
  "--check"
  "--check --format=json"
  "--check --format=dot"
  "--check --format=html"
  "--diff=old.net"
  "--node=5"
  "--node=5 --format=json"
)
for review in "${review_rows[@]}"; do
  # shellcheck disable=SC2086
  run_row "$review onto the end of bbslist.net" "cp bbslist.net old.net" ">>bbslist.net" $review
  expect_refused 123 "standard output is bbslist.net"
done

run_row "--diff onto the end of OLD" "cp bbslist.net old.net" ">>old.net" --diff=old.net --format=json
expect_refused 123 "standard output is old.net"
cmp -s "$dir/run/old.net" "$fixture/bbslist.net" || fail "old.net changed"

run_row "--check under -C onto the end of its bbslist.net" "mkdir sub && mv bbslist.net sub/" \
  ">>sub/bbslist.net" -C sub --check
[ "$status" -eq 75 ] || fail "exit status $status, expected 75"
grep -qx "net_tree: standard output is sub/bbslist.net" "$dir/stderr" ||
  fail "stderr: $(cat "$dir/stderr")"
cmp -s "$dir/run/sub/bbslist.net" "$fixture/bbslist.net" || fail "sub/bbslist.net changed"

run_row "net_tree.txt and standard output both /dev/null" "ln -s /dev/null net_tree.txt" ">/dev/null"
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$dir/stderr")"
[ ! -s "$dir/stderr" ] || fail "stderr: $(cat "$dir/stderr")"

[ "$failures" -eq 0 ]
