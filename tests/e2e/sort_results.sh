#!/usr/bin/env bash
# The sort step against sort commands that misbehave, each a fake "sort" first on PATH. Every
# row must end in error 73 at its address, with the console and the tree file holding what came
# before the sort, net_tree.tm1 and net_tree.tm2 left as they were, and the reason on standard
# error, followed by the first line the sort wrote to its standard error when it wrote one. A
# sort that does its job and says something on the way gives the normal run, saying nothing.
#
#   sort_results.sh BINARY FIXTURE_DIR
#
# FIXTURE_DIR holds bbslist.net, head.txt (the tree file up to the empty line before the tree)
# and expected.txt (the tree file of a normal run). NET_TREE_E2E_WRAPPER, when set, is put
# before net_tree, as for the other cases.
set -u
binary=$(realpath "$1")
fixture=$(realpath "$2")
real_sort=$(command -v sort)
source "$(dirname "$0")/harness.sh"

# The console as the tree file shows it: LF line ends, UTF-8.
as_console() { tr -d '\r' <"$1" | iconv -f CP437 -t UTF-8; }

# The route keys in table order, as net_tree writes them.
keys=$'    1\r\n    1    2\r\n    1    3\r\n    1    2    4\r\n'
command_line="sort < net_tree.tm1 > net_tree.tm2"
not_in_order="net_tree: $command_line: its output is not its input in byte order"

count=0
# run_row NAME BODY [LIMIT]: runs net_tree with BODY as the fake sort's script (standard input:
# the keys, standard output: net_tree.tm2). LIMIT, when given, is an address-space limit in KiB
# for net_tree, so that a read without bounds fails instead of taking the machine's memory.
# `launcher`, when set, is a command line that starts net_tree in a row's place.
launcher=()
run_row() {
  row=$1
  count=$((count + 1))
  dir=$scratch/$count
  mkdir -p "$dir/bin" "$dir/run"
  printf '#!/bin/sh\n%s\n' "$2" >"$dir/bin/sort"
  chmod +x "$dir/bin/sort"
  cp "$fixture/bbslist.net" "$dir/run/"
  local limit=${3:-unlimited}
  local sanitizer_options=${ASAN_OPTIONS:-}
  if [ -n "${NET_TREE_SANITIZED:-}" ] && [ "$limit" != unlimited ]; then
    # The sanitizer's shadow memory cannot live under an address-space limit; its allocator
    # refuses large blocks instead.
    sanitizer_options="$sanitizer_options:allocator_may_return_null=1:max_allocation_size_mb=$((limit / 1024))"
    limit=unlimited
  fi
  (
    cd "$dir/run" || exit 1
    ulimit -v "$limit"
    exec env -u COLUMNS PATH="$dir/bin:/usr/bin:/bin" ASAN_OPTIONS="$sanitizer_options" \
      timeout 60 "${launcher[@]}" "${wrapper[@]}" "$binary" >"$dir/stdout" 2>"$dir/stderr" </dev/null
  )
  status=$?
}

# expect_failure SITE STDERR: the row ended in 73 at SITE, before the tree, with both files kept.
expect_failure() {
  [ "$status" -eq 73 ] || fail "exit status $status, expected 73"
  cmp -s "$dir/run/net_tree.txt" "$fixture/head.txt" || fail "net_tree.txt differs from head.txt"
  cmp -s "$dir/stdout" <(as_console "$fixture/head.txt"; echo "Error  73  at Address  $1 ") ||
    fail "console: $(tail -n 1 "$dir/stdout")"
  [ "$(cat "$dir/stderr")" == "$2" ] || fail "stderr: $(head -c 500 "$dir/stderr")"
  [ "$(ls "$dir/run" | tr '\n' ' ')" == "bbslist.net net_tree.tm1 net_tree.tm2 net_tree.txt " ] ||
    fail "files left: $(ls "$dir/run" | tr '\n' ' ')"
  cmp -s "$dir/run/net_tree.tm1" <(printf '%s' "$keys") || fail "net_tree.tm1 changed"
}

# expect_result_kept: net_tree.tm2 is what the fake sort gives for the keys.
expect_result_kept() {
  cmp -s "$dir/run/net_tree.tm2" <(printf '%s' "$keys" | "$dir/bin/sort" 2>/dev/null) ||
    fail "net_tree.tm2 is not what the sort wrote"
}

run_row "an extra line" "$real_sort; printf '    1    5\\r\\n'"
expect_failure 336 "$not_in_order"
expect_result_kept

run_row "a lost line" "$real_sort | sed '\$d'"
expect_failure 336 "$not_in_order"
expect_result_kept

run_row "reversed" "$real_sort -r"
expect_failure 336 "$not_in_order"
expect_result_kept

run_row "unsorted" "cat"
expect_failure 336 "$not_in_order"
expect_result_kept

run_row "empty" "cat >/dev/null"
expect_failure 336 "$not_in_order"
expect_result_kept

# The keys in order, then a tebibyte of zero bytes that would take no disk (a sparse file): the
# sort's file size limit, a little above the size of the keys, stops it at once.
run_row "a tebibyte after the keys" "$real_sort; truncate -s 1T /dev/stdout"
expect_failure 316 "net_tree: $command_line: killed by signal 25: File size limit exceeded"
[ "$(stat -c %s "$dir/run/net_tree.tm2" 2>&1)" -le 8192 ] || fail "net_tree.tm2 grew past the limit"

# A sort that sorts and then writes without end (cut at about 200 MB, so that a program without
# the limit cannot fill the disk) is stopped by its file size limit within moments.
started=$(date +%s%N)
run_row "a sort that writes without end" "$real_sort; yes | head -c 200000000"
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
expect_failure 316 "net_tree: $command_line: killed by signal 25: File size limit exceeded"
[ "$elapsed_ms" -lt 5000 ] || fail "took $elapsed_ms ms"
[ "$(stat -c %s "$dir/run/net_tree.tm2")" -le $((${#keys} + 4096)) ] ||
  fail "net_tree.tm2 holds $(stat -c %s "$dir/run/net_tree.tm2") bytes"

# The same behind a wrapper that lifts its own file size limit, soft and hard, as a shell's
# `ulimit -f unlimited` does, and a sort that lifts its limit again before it writes (64 MiB,
# so that a program whose limit can be lifted leaves a bounded file). Root could lift any hard
# limit: as root the run goes without that privilege.
launcher=(bash -c 'ulimit -f unlimited 2>/dev/null || ulimit -f "$(ulimit -H -f)"; exec "$@"' wrapper)
[ "$(id -u)" -eq 0 ] && launcher=(setpriv --inh-caps=-sys_resource --bounding-set=-sys_resource "${launcher[@]}")
run_row "a sort that lifts its limit" "$real_sort; ulimit -f unlimited 2>/dev/null; head -c 64M /dev/zero"
launcher=()
expect_failure 316 "net_tree: $command_line: killed by signal 25: File size limit exceeded"
[ "$(stat -c %s "$dir/run/net_tree.tm2")" -le $((${#keys} + 4096)) ] ||
  fail "net_tree.tm2 holds $(stat -c %s "$dir/run/net_tree.tm2") bytes"

run_row "a wrong result and a message" \
  "echo 'sort: a warning' >&2; echo 'sort: more' >&2; $real_sort | sed 1d"
expect_failure 336 "$not_in_order: sort: a warning"
expect_result_kept

run_row "a failing sort that says why" \
  "echo 'sort: cannot read: net_tree.tm1: Permission denied' >&2; exit 2"
expect_failure 316 "net_tree: $command_line: exited with status 2: sort: cannot read: net_tree.tm1: Permission denied"

# Three megabytes of error output would fill the pipe many times over.
run_row "a sort that talks a lot and fails" "yes 'sort: busy' | head -c 3000000 >&2; exit 2"
expect_failure 316 "net_tree: $command_line: exited with status 2: sort: busy"

run_row "a first line longer than 200 bytes" "head -c 500 /dev/zero | tr '\\0' x >&2; exit 1"
expect_failure 316 "net_tree: $command_line: exited with status 1: $(printf 'x%.0s' $(seq 200))"

# The shell adds its own line about the kill, after the sort's.
run_row "a sort killed after a message" "echo 'sort: out of memory' >&2; kill -9 \$\$"
expect_failure 316 "net_tree: $command_line: killed by signal 9: sort: out of memory"

run_row "a correct sort that says something" "echo 'sort: a warning' >&2; exec $real_sort"
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
cmp -s "$dir/run/net_tree.txt" "$fixture/expected.txt" || fail "net_tree.txt differs"
cmp -s "$dir/stdout" <(as_console "$fixture/expected.txt") || fail "console differs"
[ ! -s "$dir/stderr" ] || fail "stderr: $(cat "$dir/stderr")"
[ "$(ls "$dir/run" | tr '\n' ' ')" == "bbslist.net net_tree.txt " ] ||
  fail "files left: $(ls "$dir/run" | tr '\n' ' ')"

[ "$failures" -eq 0 ]
