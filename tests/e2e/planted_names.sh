#!/usr/bin/env bash
# Names planted where the temporary files go: a symbolic link to a file elsewhere, a dangling
# link, a hard link to a file elsewhere and a FIFO, for each of net_tree.tm0 to net_tree.tm3.
# Each is replaced by a file of the program's own and never followed: the run is normal (the
# fixture's console and tree file, byte for byte), the file elsewhere keeps its content, no file
# appears where the dangling link pointed, and only the node list and the tree file are left.
set -u
binary=$1
fixture_dir=$2
source "$(dirname "$0")/harness.sh"

plant() {  # plant <kind> <name>
  case $1 in
    symbolic-link) ln -s "$scratch/elsewhere/target" "$2" ;;
    dangling-link) ln -s "$scratch/elsewhere/new" "$2" ;;
    hard-link) ln "$scratch/elsewhere/target" "$2" ;;
    fifo) mkfifo "$2" ;;
  esac
}

for name in net_tree.tm0 net_tree.tm1 net_tree.tm2 net_tree.tm3; do
  for kind in symbolic-link dangling-link hard-link fifo; do
    rm -rf "$scratch/run" "$scratch/elsewhere"
    mkdir "$scratch/run" "$scratch/elsewhere"
    echo precious >"$scratch/elsewhere/target"
    cp "$fixture_dir/bbslist.net" "$scratch/run/"
    (cd "$scratch/run" && plant "$kind" "$name" &&
      env -u COLUMNS timeout 10 "$binary" >"$scratch/stdout" 2>"$scratch/stderr" </dev/null)
    status=$?
    what="$kind as $name"
    [ "$status" -eq 0 ] || fail "$what: exit status $status: $(cat "$scratch/stderr")"
    cmp -s "$scratch/stdout" "$fixture_dir/expected.stdout" || fail "$what: console differs"
    cmp -s "$scratch/run/net_tree.txt" "$fixture_dir/expected.txt" || fail "$what: net_tree.txt differs"
    [ "$(cat "$scratch/elsewhere/target")" == precious ] || fail "$what: the file elsewhere was changed"
    [ ! -e "$scratch/elsewhere/new" ] || fail "$what: a file was made where the link pointed"
    left=$(ls -A "$scratch/run" | tr '\n' ' ')
    [ "$left" == "bbslist.net net_tree.txt " ] || fail "$what: files left: $left"
  done
done
exit "$failures"
