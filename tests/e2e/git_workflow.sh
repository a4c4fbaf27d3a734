#!/usr/bin/env bash
# The keeper's git workflow in a real repository, set up as the README says: git diff shows a
# list through `net_tree --textconv`, and contrib/pre-commit refuses a commit whose staged list
# has reports that HEAD's list has not, and lets every other commit through. Skipped without
# git.
#
#   tests/e2e/git_workflow.sh NET_TREE SOURCE_DIR
set -u
binary=$1
source_dir=$2
source "$(dirname "$0")/harness.sh"

if ! command -v git >/dev/null; then
  echo "skipped: git is not installed, so the diff driver and the hook were not tried"
  exit 77
fi

# net_tree by its plain name, as the README's lines call it; git and its hooks see neither the
# user's configuration nor an editor.
mkdir "$scratch/bin" "$scratch/home" "$scratch/repo"
ln -s "$binary" "$scratch/bin/net_tree"
export PATH="$scratch/bin:$PATH" HOME="$scratch/home" GIT_CONFIG_NOSYSTEM=1 GIT_EDITOR=true
export GIT_CONFIG_GLOBAL=/dev/null LC_ALL=C.UTF-8
unset NET_TREE GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE
repo=$scratch/repo

# in_repo COMMAND...: COMMAND in the repository, bounded in time.
in_repo() { (cd "$repo" && timeout 60 "$@"); }

# node_line NODE SERVER MODEM: a node line in its columns, CR LF ended.
node_line() { printf ' %4s%-54s%-11s%4s\r\n' "$1" " Board $1" "$3" "$2"; }
# write_list NODE:SERVER:MODEM...: bbslist.net of those lines and the end marker.
write_list() {
  local spec
  for spec in "$@"; do
    IFS=: read -r node server modem <<<"$spec"
    node_line "$node" "$server" "$modem"
  done >"$repo/bbslist.net"
  printf '!EOF\r\n' >>"$repo/bbslist.net"
}
commits() { in_repo git rev-list --count HEAD; }
# changed_lines ARGUMENTS...: the removed and added lines of git diff ARGUMENTS.
changed_lines() { in_repo git diff --no-color "$@" | grep -E '^[-+]([^-+]|$)'; }

in_repo git init -q . || fail "git init failed"
in_repo git config user.name Keeper
in_repo git config user.email keeper@example.invalid
in_repo git config commit.gpgsign false
# The README's lines.
echo 'bbslist.net diff=bbslist' >"$repo/.gitattributes"
in_repo git config diff.bbslist.textconv 'net_tree --textconv'
cp "$source_dir/contrib/pre-commit" "$repo/.git/hooks/pre-commit"
chmod +x "$repo/.git/hooks/pre-commit"

# A first commit of a whole list passes the hook.
write_list 1::HST 2:1:HST 3:1:V32 4:3:2400
in_repo git add .gitattributes bbslist.net
in_repo git commit -q -m "first list" 2>"$scratch/stderr" || fail "first commit refused: $(cat "$scratch/stderr")"
[ "$(commits)" == 1 ] || fail "the first commit was not made"

# git diff shows nodes, not columns: node 2 re-coded and node 4 moved, while node 3's line,
# moved to the end of the list, changes nothing.
write_list 1::HST 2:1:V32 4:2:2400 3:1:V32
expected="-2 {H}: 2 → 1 | Board 2
+2 {V}: 2 → 1 | Board 2
-4 {2}: 4 → 3 → 1 | Board 4
+4 {2}: 4 → 2 → 1 | Board 4"
shown=$(changed_lines)
[ "$shown" == "$expected" ] || fail "git diff shows [$shown], expected [$expected]"
mkdir "$repo/notes"
shown=$(cd "$repo/notes" && timeout 60 git diff --no-color | grep -E '^[-+]([^-+]|$)')
[ "$shown" == "$expected" ] || fail "git diff in a subdirectory shows [$shown], expected [$expected]"

# A staged list with a new report is refused, whatever the work tree holds; the check names the
# list and marks the new report.
write_list 1::HST 2:1:HST 3:1:V32 4:3:2400 7::2400
in_repo git add bbslist.net
write_list 1::HST 2:1:HST 3:1:V32 4:3:2400
if in_repo git commit -q -m "node 7" 2>"$scratch/stderr"; then fail "a new report was committed"; fi
[ "$(commits)" == 1 ] || fail "the refused commit was made"
grep -qx "bbslist.net:5: new: <Error> Node    7: No Server listed" "$scratch/stderr" ||
  fail "the refusal does not mark the new report: $(cat "$scratch/stderr")"
grep -qx "bbslist.net: 5 node lines, 4 in the tree, 1 reported, 1 new" "$scratch/stderr" ||
  fail "the refusal does not sum up: $(cat "$scratch/stderr")"

# Committed all the same, the report is HEAD's: git diff between the commits shows it, and a
# later edit that keeps it passes the hook.
write_list 1::HST 2:1:HST 3:1:V32 4:3:2400 7::2400
in_repo git add bbslist.net
in_repo git commit -q --no-verify -m "node 7, reported" || fail "git commit --no-verify failed"
expected="+7 {2}: not in the tree | Board 7
+7: <Error> Node    7: No Server listed"
shown=$(changed_lines HEAD~1 HEAD)
[ "$shown" == "$expected" ] || fail "git diff HEAD~1 HEAD shows [$shown], expected [$expected]"
write_list 1::HST 2:1:HST 3:1:V32 7::2400 4:2:2400
in_repo git add bbslist.net
in_repo git commit -q -m "node 4 moved" 2>"$scratch/stderr" ||
  fail "an edit without a new report was refused: $(cat "$scratch/stderr")"
[ "$(commits)" == 3 ] || fail "the edit without a new report was not committed"
grep -qx "bbslist.net:4: <Error> Node    7: No Server listed" "$scratch/stderr" ||
  fail "the check does not show the old report: $(cat "$scratch/stderr")"

# A second report of the same kind for another node is new; a commit that leaves the list as it
# is passes without a check.
write_list 1::HST 2:1:HST 3:1:V32 7::2400 4:2:2400 8::HST
in_repo git add bbslist.net
if in_repo git commit -q -m "node 8" 2>/dev/null; then fail "node 8's report was committed"; fi
in_repo git reset -q bbslist.net
echo notes >"$repo/notes/todo.txt"
in_repo git add notes/todo.txt
in_repo git commit -q -m "notes" 2>"$scratch/stderr" ||
  fail "a commit without the list was refused: $(cat "$scratch/stderr")"
[ -s "$scratch/stderr" ] && fail "a commit without the list was checked: $(cat "$scratch/stderr")"
[ "$(commits)" == 4 ] || fail "the commit without the list was not made"

exit "$failures"
