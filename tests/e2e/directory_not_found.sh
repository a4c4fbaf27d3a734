#!/usr/bin/env bash
# A DIR of -C with no directory behind it ends the run with 53 at address 120 and the reason
# in plain words, before any file is touched: for each way of missing, in a draw run and in a
# run whose standard output holds a document (the error line then goes to standard error).
#
#   tests/e2e/directory_not_found.sh NET_TREE NODE_LIST
set -u
binary=$1
node_list=$2
source "$(dirname "$0")/harness.sh"

long_name=$(printf 'd%.0s' {1..300})
error_line='Error  53  at Address  120 '
# DIR | the reason after "net_tree: DIR: "
cases=(
  "nowhere|no such directory"
  "bbslist.net|not a directory"
  "bbslist.net/north|not a directory"
  "loop|too many levels of symbolic links"
  "loop/north|too many levels of symbolic links"
  "$long_name|file name too long"
)

for entry in "${cases[@]}"; do
  directory=${entry%%|*}
  reason=${entry#*|}
  for mode in "" --format=json; do
    label="-C ${directory:0:20} ${mode:-draw}"
    run_dir=$scratch/run
    rm -rf "$run_dir" && mkdir "$run_dir" && cp "$node_list" "$run_dir/bbslist.net"
    ln -s loop "$run_dir/loop"
    (cd "$run_dir" && env -u COLUMNS "${wrapper[@]}" "$binary" ${mode:+"$mode"} -C "$directory" \
      >"$scratch/stdout" 2>"$scratch/stderr" </dev/null)
    status=$?
    [ "$status" -eq 53 ] || fail "$label: exit status $status, expected 53"
    if [ -z "$mode" ]; then
      expected_stdout=$error_line$'\n'
      expected_stderr="net_tree: $directory: $reason"$'\n'
    else
      expected_stdout=""
      expected_stderr="$error_line"$'\n'"net_tree: $directory: $reason"$'\n'
    fi
    [ "$(cat "$scratch/stdout"; echo x)" == "${expected_stdout}x" ] ||
      fail "$label: standard output [$(cat "$scratch/stdout")]"
    [ "$(cat "$scratch/stderr"; echo x)" == "${expected_stderr}x" ] ||
      fail "$label: standard error [$(cat "$scratch/stderr")]"
    [ "$(ls -A "$run_dir" | tr '\n' ' ')" == "bbslist.net loop " ] ||
      fail "$label: files left: $(ls -A "$run_dir" | tr '\n' ' ')"
    cmp -s "$node_list" "$run_dir/bbslist.net" || fail "$label: bbslist.net changed"
  done
done

exit "$failures"
