#!/usr/bin/env bash
# Runs net_tree on a pseudo-terminal 40 columns wide: the console is cleared first and rows wrap
# at the terminal's width, not at 80. A terminal of TERM type "dumb" gets the same text without
# the clear-screen sequence.
set -u
binary=$1
fixture_dir=$2
source "$(dirname "$0")/harness.sh"
clear_screen=$'\e[H\e[2J'

run_on_terminal() {  # run_on_terminal <TERM value> <expected console file>
  rm -rf "$scratch/run"
  mkdir "$scratch/run"
  cp "$fixture_dir/bbslist.net" "$scratch/run/"
  (cd "$scratch/run" &&
    env -u COLUMNS TERM="$1" script -qec "stty cols 40 rows 60; '$binary'" /dev/null \
      </dev/null >"$scratch/console")
  local status=$?
  if [ "$status" -ne 0 ]; then
    fail "TERM=$1: exit status $status"
  elif ! cmp -s "$2" "$scratch/console"; then
    fail "TERM=$1: console differs"
    diff <(od -c "$2") <(od -c "$scratch/console") | head -n 30
  fi
}

run_on_terminal xterm "$fixture_dir/expected.console"

# The dumb terminal's console: the same bytes after the clear-screen sequence.
if ! head -c "${#clear_screen}" "$fixture_dir/expected.console" | cmp -s - <(printf '%s' "$clear_screen"); then
  echo "FAIL: expected.console does not begin with the clear-screen sequence"
  exit 1
fi
tail -c +"$((${#clear_screen} + 1))" "$fixture_dir/expected.console" >"$scratch/expected.dumb"
run_on_terminal dumb "$scratch/expected.dumb"

exit "$failures"
