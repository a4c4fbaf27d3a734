#!/usr/bin/env bash
# Runs in directories that other users can write: a sticky directory shared by all (mode 1777)
# and, for the superuser, a directory of another user. What another user plants there neither
# stops a run nor turns it against a file of the runner's:
# - a symbolic link net_tree.txt that another user made is refused (error 75), and the file it
#   points to keeps its bytes; the runner's own link there is written through;
# - a net_tree.tm0 that another user made does not stop the run, and stays as it is;
# - a directory of the superuser's that the user renamed like a private directory keeps its
#   files.
# Needs the superuser, to act as the users nobody and a second one (uid 4242).
#
#   shared_directories.sh BINARY FIXTURE_DIR
set -u
export LC_ALL=C
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
  echo "skipped: needs the superuser, setpriv and the user nobody"
  exit 77
fi
fixture=$(realpath "$2")
source "$(dirname "$0")/harness.sh"
chmod 0711 "$scratch"
# A copy every user may run, wherever the build tree lies.
cp "$1" "$scratch/net_tree"
chmod 0755 "$scratch/net_tree"
binary=$scratch/net_tree
user=4242
as_nobody=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups)

# run_in DIR [SETPRIV...]: net_tree in DIR, as another user through setpriv when given.
run_in() {
  local directory=$1
  shift
  (cd "$directory" && env -u COLUMNS timeout 20 "$@" "${wrapper[@]}" "$binary" \
    >"$scratch/stdout" 2>"$scratch/stderr" </dev/null)
}

# A shared sticky directory with the user's node list, and a directory of the user's own
# holding a file only the user may read.
fresh() {
  rm -rf "$scratch/shared" "$scratch/home"
  mkdir -m 1777 "$scratch/shared"
  mkdir -m 0755 "$scratch/home"
  echo precious >"$scratch/home/secret.txt"
  chmod 0600 "$scratch/home/secret.txt"
  cp "$fixture/bbslist.net" "$scratch/shared/"
  chown "$user:$user" "$scratch/home" "$scratch/home/secret.txt" "$scratch/shared/bbslist.net"
}

refused_link="net_tree: net_tree.txt: a symbolic link that another user made, in a directory that others can write; not followed"

row="another user's link net_tree.txt in a shared directory"
fresh
"${as_nobody[@]}" ln -s "$scratch/home/secret.txt" "$scratch/shared/net_tree.txt"
run_in "$scratch/shared" "${as_user[@]}"
status=$?
[ "$status" -eq 75 ] || fail "exit status $status: $(cat "$scratch/stderr")"
[ "$(cat "$scratch/stderr")" == "$refused_link" ] || fail "standard error: $(cat "$scratch/stderr")"
[ "$(cat "$scratch/home/secret.txt")" == precious ] || fail "the user's file was written"

row="the runner's own link net_tree.txt in a shared directory"
fresh
"${as_user[@]}" ln -s "$scratch/home/secret.txt" "$scratch/shared/net_tree.txt"
run_in "$scratch/shared" "${as_user[@]}"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$scratch/stderr")"
cmp -s "$scratch/home/secret.txt" "$fixture/expected.txt" || fail "the tree was not written through"

row="a user's link net_tree.txt to a file of the superuser's, in the user's directory"
fresh
echo "root only" >"$scratch/root_only.txt"
chmod 0600 "$scratch/root_only.txt"
cp "$fixture/bbslist.net" "$scratch/home/"
"${as_user[@]}" ln -s "$scratch/root_only.txt" "$scratch/home/net_tree.txt"
run_in "$scratch/home"
status=$?
[ "$status" -eq 75 ] || fail "exit status $status: $(cat "$scratch/stderr")"
[ "$(cat "$scratch/stderr")" == "$refused_link" ] || fail "standard error: $(cat "$scratch/stderr")"
[ "$(cat "$scratch/root_only.txt")" == "root only" ] || fail "the superuser's file was written"

row="another user's net_tree.tm0 in a shared directory"
fresh
"${as_nobody[@]}" sh -c "echo planted >'$scratch/shared/net_tree.tm0'"
run_in "$scratch/shared" "${as_user[@]}"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$scratch/stderr")"
cmp -s "$scratch/stdout" "$fixture/expected.stdout" || fail "console differs"
cmp -s "$scratch/shared/net_tree.txt" "$fixture/expected.txt" || fail "net_tree.txt differs"
[ "$(cat "$scratch/shared/net_tree.tm0")" == planted ] || fail "the planted file was changed"
left=$(cd "$scratch/shared" && ls -A | tr '\n' ' ')
[ "$left" == "bbslist.net net_tree.tm0 net_tree.txt " ] || fail "files left: $left"

row="a directory of the superuser's that a user renamed like a private directory"
fresh
cp "$fixture/bbslist.net" "$scratch/home/"
mkdir -m 0700 "$scratch/home/.net_tree.abcdef"
echo "root's notes" >"$scratch/home/.net_tree.abcdef/notes"
run_in "$scratch/home"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$scratch/stderr")"
[ "$(cat "$scratch/home/.net_tree.abcdef/notes" 2>/dev/null)" == "root's notes" ] ||
  fail "the directory lost its files"
exit "$failures"
