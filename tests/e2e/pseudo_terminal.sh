#!/usr/bin/env bash
# Runs net_tree on a pseudo-terminal 40 columns wide: the console is cleared first and rows wrap
# at the terminal's width, not at 80.
set -u
binary=$1
fixture_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/run"
cp "$fixture_dir/bbslist.net" "$scratch/run/"
cd "$scratch/run" || exit 1
env -u COLUMNS script -qec "stty cols 40 rows 60; '$binary'" /dev/null </dev/null >"$scratch/console"
status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: exit status $status"
  exit 1
fi
if ! cmp -s "$fixture_dir/expected.console" "$scratch/console"; then
  echo "FAIL: console differs"
  diff <(od -c "$fixture_dir/expected.console") <(od -c "$scratch/console") | head -n 30
  exit 1
fi
