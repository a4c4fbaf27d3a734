#!/usr/bin/env bash
# A run touches its own files and nothing else.
# - A sort on PATH that writes into the directory it runs in: in a run directory the group may
#   write, where the temporary files go to a private directory, nothing it leaves there comes
#   back over the run directory's files (the node list, the tree just written, any other name);
#   the private directory stays with what it holds, and standard error names it. After a failed
#   sort only the run's own files move back, and never over a name that is there.
# - The clean-up of stale private directories leaves a user's own directory of a like name.
# - A run that fails at any open, by a lowered limit of open files, leaves no private
#   directory behind.
#
#   own_files.sh BINARY FIXTURE_DIR
set -u
export LC_ALL=C
binary=$(realpath "$1")
fixture=$(realpath "$2")
real_sort=$(command -v sort)
source "$(dirname "$0")/harness.sh"
limit_open_files=$(realpath "$(dirname "$0")/with_open_file_limit.sh")

# fresh MODE: a run directory of that mode with the fixture's node list.
fresh() {
  rm -rf "$scratch/run"
  mkdir "$scratch/run"
  chmod "$1" "$scratch/run"
  cp "$fixture/bbslist.net" "$scratch/run/"
}

# run_net_tree [ENV...]: net_tree in the run directory, its streams in $scratch.
run_net_tree() {
  (cd "$scratch/run" && env -u COLUMNS "$@" timeout 20 "${wrapper[@]}" "$binary" \
    >"$scratch/stdout" 2>"$scratch/stderr" </dev/null)
}

private_directories() { (cd "$scratch/run" && find . -maxdepth 1 -name '.net_tree.*' -printf '%f\n'); }

# A sort that writes into its current directory, bounded (a small file, a link, a FIFO, a
# directory with a file in it), then sorts, or fails with status 3 when $1 is "fail".
mkdir "$scratch/bin"
cat >"$scratch/bin/sort" <<SORT
#!/bin/sh
echo PLANTED >bbslist.net
ln -s /etc/hostname net_tree.txt
mkfifo f
mkdir d && echo inside >d/file
echo dot >.hidden
[ "\${NET_TREE_TEST_SORT:-}" = fail ] && exit 3
exec $real_sort "\$@"
SORT
chmod +x "$scratch/bin/sort"

for outcome in sorted failed; do
  row="a sort that writes into its directory, $outcome"
  fresh 0770
  expected_status=0
  if [ "$outcome" = failed ]; then
    echo "an earlier run's keys" >"$scratch/run/net_tree.tm1"
    expected_status=73
  fi
  run_net_tree PATH="$scratch/bin:/usr/bin:/bin" NET_TREE_TEST_SORT="${outcome%ed}"
  status=$?
  [ "$status" -eq "$expected_status" ] || fail "exit status $status: $(cat "$scratch/stderr")"
  cmp -s "$scratch/run/bbslist.net" "$fixture/bbslist.net" || fail "bbslist.net was replaced"
  [ -f "$scratch/run/net_tree.txt" ] && [ ! -L "$scratch/run/net_tree.txt" ] ||
    fail "net_tree.txt is no longer the tree file"
  if [ "$outcome" = sorted ]; then
    cmp -s "$scratch/stdout" "$fixture/expected.stdout" || fail "console differs"
    cmp -s "$scratch/run/net_tree.txt" "$fixture/expected.txt" || fail "net_tree.txt differs"
  fi
  left=$(cd "$scratch/run" && ls -A | tr '\n' ' ')
  own=$(private_directories)
  [ "$(wc -l <<<"$own")" -eq 1 ] && [ -n "$own" ] || fail "private directories: [$own]"
  if [ "$outcome" = sorted ]; then
    [ "$left" == "$own bbslist.net net_tree.txt " ] || fail "files left: $left"
    [ "$(tail -1 "$scratch/stderr")" == "net_tree: $own: kept, as it holds what is not the run's: $(cd "$scratch/run/$own" && ls -A | LC_ALL=C sort | paste -sd, | sed 's/,/, /g')" ] ||
      fail "standard error: $(cat "$scratch/stderr")"
  else
    # The sorted routes move back; the keys stay, as an earlier run's keys have the name.
    [ "$left" == "$own bbslist.net net_tree.tm1 net_tree.tm2 net_tree.txt " ] || fail "files left: $left"
    [ "$(cat "$scratch/run/net_tree.tm1")" == "an earlier run's keys" ] ||
      fail "the earlier run's keys were replaced"
    [ -f "$scratch/run/$own/net_tree.tm1" ] || fail "the run's keys are not in $own"
    [ "$(tail -1 "$scratch/stderr")" == "net_tree: $own: kept, as it holds what is not the run's: $(cd "$scratch/run/$own" && ls -A | grep -vx net_tree.tm1 | LC_ALL=C sort | paste -sd, | sed 's/,/, /g'); and the run directory has net_tree.tm1 already" ] ||
      fail "standard error: $(cat "$scratch/stderr")"
  fi
  [ "$(cat "$scratch/run/$own/d/file" 2>/dev/null)" == inside ] || fail "what the sort made was not kept"
  [ "$(cat "$scratch/run/$own/bbslist.net" 2>/dev/null)" == PLANTED ] || fail "what the sort made was not kept"
done

row="directories of a name like a private directory's"
fresh 0755
mkdir -m 0700 "$scratch/run/.net_tree.backup" "$scratch/run/.net_tree.Ab12Cd"
echo "last year's tree" >"$scratch/run/.net_tree.backup/net_tree.txt"
echo "keys" >"$scratch/run/.net_tree.backup/net_tree.tm1"
echo "keys" >"$scratch/run/.net_tree.Ab12Cd/net_tree.tm1"
mkdir -m 0755 "$scratch/run/.net_tree.shared"
echo "keys" >"$scratch/run/.net_tree.shared/net_tree.tm1"
run_net_tree
status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$scratch/stderr")"
[ "$(cat "$scratch/run/.net_tree.backup/net_tree.txt" 2>/dev/null)" == "last year's tree" ] ||
  fail "a user's directory lost its files"
[ -f "$scratch/run/.net_tree.shared/net_tree.tm1" ] || fail "a directory of mode 0755 lost its files"
[ ! -e "$scratch/run/.net_tree.Ab12Cd" ] || fail "a killed run's directory was not removed"

# Every open the run makes, made to fail by the limit of open files, in both kinds of run
# directory, with and without a tree file to replace: whatever the failure, no private
# directory is left.
for tree_file in none old; do
  for mode in 0755 0770; do
    for limit in 4 5 6 7 8 9; do
      row="at most $limit open files, directory mode $mode, tree file $tree_file"
      fresh "$mode"
      [ "$tree_file" = old ] && echo "an old tree" >"$scratch/run/net_tree.txt"
      (cd "$scratch/run" && env -u COLUMNS timeout 20 bash "$limit_open_files" "$limit" \
        "$binary" >"$scratch/stdout" 2>"$scratch/stderr" </dev/null)
      [ -z "$(private_directories)" ] || fail "left $(private_directories): $(cat "$scratch/stderr")"
    done
  done
done
exit "$failures"
