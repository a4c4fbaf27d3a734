#!/usr/bin/env bash
# The reviews and the documents keep every node line in memory, so they read at most 50000 node
# lines of a list: endless input, a huge sparse list and a list just past the limit end in error
# 9 at address 208 as soon as the line past it is read, and the worst lists at the limit stay
# within 256 MiB of address space.
#
#   tests/e2e/bounded_reviews.sh NET_TREE ADDRESS_SPACE
#
# ADDRESS_SPACE is "limited", or "unlimited" where a limit cannot be set (the sanitizers'
# shadow memory): then only what the runs write is checked. Every input is bounded in size and
# every run in time, so that a binary without the limit fails fast instead of filling memory.
set -u
binary=$1
address_space=$2
source "$(dirname "$0")/harness.sh"
# The pipeline of endless input runs its reader in this shell, which waits for the whole pipeline.
shopt -s lastpipe

limit=50000
reason_past_limit="more than $limit node lines; the reviews and documents read at most $limit"
error_line="Error  9  at Address  208 "
run_dir=$scratch/run

# A list of node lines read as `limit` and more: one long line whose 255-byte pieces are each a
# node line (node 0 without a server), filled with the byte $2 (octal), then the end marker.
pieces_list() {  # pieces_list COUNT FILL_OCTAL
  head -c $(($1 * 255)) /dev/zero | tr '\0' "\\$2"
  printf '\r\n!EOF\r\n'
}

# run_limited KIB STDIN ARGUMENTS...: net_tree in $run_dir under an address-space limit of KIB,
# at most 60 seconds, standard input from STDIN (a file, or "-" for the script's own); its
# status in $status.
run_limited() {
  local kib=$1 stdin=$2
  shift 2
  [ "$address_space" == limited ] || kib=unlimited
  [ "$stdin" == - ] && stdin=/dev/stdin
  (cd "$run_dir" && ulimit -v "$kib" && exec timeout 60 "$binary" "$@") \
    <"$stdin" >"$scratch/stdout" 2>"$scratch/stderr"
  status=$?
}

fresh_run_dir() {
  rm -rf "$run_dir" && mkdir "$run_dir"
  printf '    1 Root%65s\r\n    2 Leaf%65s1\r\n!EOF\r\n' "" "" >"$run_dir/bbslist.net"
}

# expect_past_limit NAME ERROR_LINE LIST_NAME: the run stopped at the line past the limit, and
# standard error holds ERROR_LINE and the reason.
expect_past_limit() {
  if [ "$status" -ne 9 ]; then
    fail "$1: exit status $status, expected 9: $(head -c 300 "$scratch/stderr")"
  elif [ "$(cat "$scratch/stderr")" != "$2net_tree: $3: $reason_past_limit" ]; then
    fail "$1: standard error: $(head -c 300 "$scratch/stderr")"
  fi
}

# Endless lines on standard input, cut at a gigabyte: empty lines are the cheapest to read and
# the dearest to keep.
fresh_run_dir
head -c 1000000000 /dev/zero | tr '\0' '\r' | run_limited 400000 - --diff=-
expect_past_limit "--diff=- of endless empty lines" "$error_line"$'\n' "standard input"
[ -s "$scratch/stdout" ] && fail "--diff=-: stdout $(head -c 300 "$scratch/stdout")"

# A sparse list of a gigabyte: the check writes the report of each line up to the limit, then
# the error line on standard error.
fresh_run_dir
rm "$run_dir/bbslist.net" && truncate -s 1G "$run_dir/bbslist.net"
run_limited 400000 /dev/null --check
expect_past_limit "--check of a sparse list" "$error_line"$'\n' "bbslist.net"
[ "$(grep -c '^bbslist.net:1: <Error> Node    0: No Server listed$' "$scratch/stdout")" -eq "$limit" ] ||
  fail "--check of a sparse list: not $limit reports"
[ "$(wc -l <"$scratch/stdout")" -eq "$limit" ] || fail "--check: more than the reports"

# The same list as a document: standard output stays empty, the error line goes to standard
# error, and net_tree.txt keeps what the run wrote before it stopped (the banner, the legend and
# the reports), with no temporary file left.
for format in json dot html; do
  run_limited 400000 /dev/null --format=$format
  expect_past_limit "--format=$format of a sparse list" "$error_line"$'\n' "bbslist.net"
  [ -s "$scratch/stdout" ] && fail "--format=$format: the document is not empty"
  [ "$(grep -c $'^<Error> Node    0: No Server listed\r$' "$run_dir/net_tree.txt")" -eq "$limit" ] ||
    fail "--format=$format: net_tree.txt does not hold the $limit reports"
  [ "$(find "$run_dir" -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')" == "bbslist.net net_tree.txt " ] ||
    fail "--format=$format: left $(ls -A "$run_dir")"
done

# One node line past the limit, in every review: the list that has it is named.
fresh_run_dir
pieces_list $((limit + 1)) 040 >"$scratch/over.net"
pieces_list "$limit" 040 >"$scratch/at.net"
cp "$scratch/over.net" "$run_dir/bbslist.net"
cp "$scratch/at.net" "$run_dir/old.net"
run_limited 400000 /dev/null --node=0
expect_past_limit "--node past the limit" "$error_line"$'\n' "bbslist.net"
run_limited 400000 /dev/null --node=0 --format=json
expect_past_limit "--node --format=json past the limit" "$error_line"$'\n' "bbslist.net"
cp "$scratch/at.net" "$run_dir/bbslist.net"
cp "$scratch/over.net" "$run_dir/old.net"
run_limited 400000 /dev/null --diff=old.net
expect_past_limit "--diff past the limit in OLD" "$error_line"$'\n' "old.net"

# At the limit, the dearest lists to keep and to write: every byte escaped in the documents or
# the node view (control characters, quotes, and ampersands, which a page writes as five
# bytes), every line reported, both lists of the diff full and every report of one a change.
# Each review and document must finish within 256 MiB.
at_limit() {  # at_limit NAME STATUS LIST OLD ARGUMENTS...
  local name=$1 expected=$2 list=$3 old=$4
  shift 4
  cp "$list" "$run_dir/bbslist.net"
  rm -f "$run_dir/net_tree.txt"
  run_limited 262144 "$old" "$@"
  [ "$status" -eq "$expected" ] ||
    fail "$name at the limit: exit status $status, expected $expected: $(head -c 300 "$scratch/stderr")"
}
fresh_run_dir
pieces_list "$limit" 001 >"$scratch/controls.net"
pieces_list "$limit" 042 >"$scratch/quotes.net"
pieces_list "$limit" 046 >"$scratch/ampersands.net"
# Lines of their own, each a node that the old list never reports.
for ((line = 0; line < limit; line++)); do printf '%5d\r\n' $((2 + line % 30000)); done \
  >"$scratch/numbered.net"
printf '!EOF\r\n' >>"$scratch/numbered.net"
at_limit "--node --format=json" 1 "$scratch/controls.net" /dev/null --node=0 --format=json
at_limit "--node" 1 "$scratch/controls.net" /dev/null --node=0
at_limit "--check --format=html" 1 "$scratch/quotes.net" /dev/null --check --format=html
at_limit "--format=html" 0 "$scratch/ampersands.net" /dev/null --format=html
at_limit "--format=json" 0 "$scratch/controls.net" /dev/null --format=json
at_limit "--check" 1 "$scratch/quotes.net" /dev/null --check
at_limit "--diff=- --format=json" 1 "$scratch/numbered.net" "$scratch/quotes.net" --diff=- --format=json
at_limit "--diff=-" 1 "$scratch/numbered.net" "$scratch/quotes.net" --diff=-
at_limit "--diff=- --format=html" 1 "$scratch/numbered.net" "$scratch/ampersands.net" \
  --diff=- --format=html
exit "$failures"
