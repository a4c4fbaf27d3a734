#!/usr/bin/env bash
# -C DIR runs as if started in DIR: for each mode, a run from elsewhere (through two -C steps,
# through --directory with an absolute path) gives the same exit status, standard output and
# standard error as a run in the directory, and leaves the same files there, byte for byte;
# the directory it was started in stays empty. The lines of a review name the list by the
# path the user gave, DIR in front of it.
#
#   tests/e2e/directory_option.sh NET_TREE NODE_LIST
set -u
binary=$1
node_list=$2
source "$(dirname "$0")/harness.sh"

# run <name> <start directory> <arguments...>: the results go to $scratch/<name>.*
run() {
  local name=$1 start=$2
  shift 2
  (cd "$start" && env -u COLUMNS "${wrapper[@]}" "$binary" "$@" \
    >"$scratch/$name.stdout" 2>"$scratch/$name.stderr" </dev/null)
  echo "$?" >"$scratch/$name.status"
}

# same_directory <expected> <actual>: the same names, and each file the same bytes.
same_directory() {
  [ "$(ls -A "$1")" == "$(ls -A "$2")" ] || return 1
  local name
  for name in $(ls -A "$1"); do cmp -s "$1/$name" "$2/$name" || return 1; done
}

# shown_as <name> <path of the list as shown>: the run in the directory's standard output with
# the list's name as that run shows it.
shown_as() {
  sed "s|^bbslist\.net|$2|" "$scratch/in.stdout" >"$scratch/$1.expected"
}

for mode in "" --check --format=json --format=dot --format=html --node=5211; do
  rm -rf "$scratch/in" "$scratch/from" "$scratch/absolute"
  mkdir -p "$scratch/in" "$scratch/from/lists/north" "$scratch/absolute"
  cp "$node_list" "$scratch/in/bbslist.net"
  cp "$node_list" "$scratch/from/lists/north/bbslist.net"
  run in "$scratch/in" ${mode:+"$mode"}
  run from "$scratch/from" -C lists ${mode:+"$mode"} -C north
  run absolute "$scratch/absolute" ${mode:+"$mode"} --directory="$scratch/in"
  shown_as from lists/north/bbslist.net
  shown_as absolute "$scratch/in/bbslist.net"
  for run_name in from absolute; do
    for part in status stderr; do
      cmp -s "$scratch/in.$part" "$scratch/$run_name.$part" ||
        fail "mode '${mode:-draw}', $run_name: $part differs from the run in the directory"
    done
    cmp -s "$scratch/$run_name.expected" "$scratch/$run_name.stdout" ||
      fail "mode '${mode:-draw}', $run_name: stdout differs from the run in the directory"
  done
  same_directory "$scratch/in" "$scratch/from/lists/north" ||
    fail "mode '${mode:-draw}': the files left in DIR differ from a run there"
  [ "$(ls -A "$scratch/from")" == "lists" ] && [ "$(ls -A "$scratch/from/lists")" == "north" ] ||
    fail "mode '${mode:-draw}': files were written outside DIR"
  [ -z "$(ls -A "$scratch/absolute")" ] || fail "mode '${mode:-draw}': files were written outside DIR"
  [ -s "$scratch/in.stdout" ] || fail "mode '${mode:-draw}': the run in the directory printed nothing"
done

exit "$failures"
