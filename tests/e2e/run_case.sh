#!/usr/bin/env bash
# Runs net_tree on one case in a fresh temporary directory and compares what it leaves behind.
#
# A case directory may hold:
#   bbslist.net      the node list, copied into the run directory (absent: no node list)
#   expected.txt     net_tree.txt as it must be, byte for byte (absent: it must not exist,
#                    unless before.txt is there, in which case it must still equal before.txt)
#   before.txt       a net_tree.txt that exists before the run
#   expected.stdout  the console text, byte for byte
#   expected.stderr  the standard error text, byte for byte
#   case.sh          sourced bash that may set: status (expected exit status, default 0),
#                    args (array of arguments), run_env (array of VAR=value for env), leftover
#                    (names of further files that must remain, e.g. "net_tree.tm1"), launcher
#                    (array: a command that runs net_tree, e.g. to lower a limit), and may
#                    define setup() (run in the run directory before net_tree) and check()
#                    (run there after it; a non-zero result fails the case). $scratch is
#                    a temporary directory outside the run directory, for helpers. A case that
#                    cannot run in this build sets skip_reason; the case then exits 77 (skipped).
#
# NET_TREE_E2E_WRAPPER, when set, is a command put before net_tree (e.g. valgrind and its options).
set -u
binary=$1
case_dir=$2

status=0
args=()
run_env=()
launcher=()
leftover=""
setup() { :; }
check() { :; }
source "$(dirname "$0")/harness.sh"
# shellcheck source=/dev/null
[ -f "$case_dir/case.sh" ] && source "$case_dir/case.sh"
if [ -n "${skip_reason:-}" ]; then
  echo "skipped: $skip_reason"
  exit 77
fi

run_dir=$scratch/run
mkdir "$run_dir"
[ -f "$case_dir/bbslist.net" ] && cp "$case_dir/bbslist.net" "$run_dir/"
[ -f "$case_dir/before.txt" ] && cp "$case_dir/before.txt" "$run_dir/net_tree.txt"

cd "$run_dir" || exit 1
setup
env -u COLUMNS "${run_env[@]}" "${launcher[@]}" "${wrapper[@]}" "$binary" "${args[@]}" >"$scratch/stdout" 2>"$scratch/stderr" </dev/null
actual_status=$?

[ "$actual_status" -eq "$status" ] || fail "exit status $actual_status, expected $status"

compare() {  # compare <expected file> <actual file> <what>
  if ! cmp -s "$1" "$2"; then
    fail "$3 differs from $(basename "$1")"
    diff <(od -c "$1") <(od -c "$2") | head -n 20
  fi
}
[ -f "$case_dir/expected.stdout" ] && compare "$case_dir/expected.stdout" "$scratch/stdout" "console"
[ -f "$case_dir/expected.stderr" ] && compare "$case_dir/expected.stderr" "$scratch/stderr" "stderr"

if [ -f "$case_dir/expected.txt" ]; then
  compare "$case_dir/expected.txt" "$run_dir/net_tree.txt" "net_tree.txt"
elif [ -f "$case_dir/before.txt" ]; then
  compare "$case_dir/before.txt" "$run_dir/net_tree.txt" "net_tree.txt"
elif [ -e "$run_dir/net_tree.txt" ] && ! [[ " $leftover " == *" net_tree.txt "* ]]; then
  fail "net_tree.txt was created"
fi

expected_names=$(
  {
    [ -f "$case_dir/bbslist.net" ] && echo bbslist.net
    { [ -f "$case_dir/expected.txt" ] || [ -f "$case_dir/before.txt" ]; } && echo net_tree.txt
    for name in $leftover; do echo "$name"; done
  } | sort -u
)
actual_names=$(ls -A "$run_dir" | sort)
[ "$actual_names" == "$expected_names" ] ||
  fail "files left: [$(echo $actual_names)], expected [$(echo $expected_names)]"

if ! check; then fail "check() of case.sh"; fi

if [ "$failures" -ne 0 ]; then
  echo "--- stdout"; head -c 3000 "$scratch/stdout"
  echo "--- stderr"; cat "$scratch/stderr"
  exit 1
fi
exit 0
