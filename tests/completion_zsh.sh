#!/usr/bin/env bash
# The zsh completion: zsh reads it without a syntax error, it names itself for net_tree, every
# long option of --help's usage lines has an entry in it, and an interactive zsh offers what
# each row of the table below expects, in a directory with two directories and a file
# (tests/completion_zsh_driver.zsh types the lines). Skipped without zsh.
#
#   tests/completion_zsh.sh COMPLETION_FILE NET_TREE
set -u
completion=$1
binary=$2
if ! command -v zsh >/dev/null; then
  echo "skipped: zsh is not installed (apt-get install zsh)"
  exit 77
fi
source "$(dirname "$0")/e2e/harness.sh"

errors=$(zsh -n "$completion" 2>&1) || fail "zsh -n: $errors"
[ "$(head -n 1 "$completion")" == "#compdef net_tree" ] || fail "the first line is not '#compdef net_tree'"
help=$("$binary" --help) || fail "--help failed"
for option in $(sed -n '1,/^$/p' <<<"$help" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -Eq -- "$option[=+]?(}')?\[" "$completion" || fail "no entry for '$option'"
done
# The formats offered after --format are those of --help's usage line.
formats=$(sed -n '1,/^$/s/.*--format=\([a-z|]\+\).*/\1/p' <<<"$help" | tr '|' ' ')
offered=$(sed -n "s/.*:format:(\([a-z ]*\)).*/\1/p" "$completion")
[ -n "$formats" ] && [ "$offered" == "$formats" ] ||
  fail "--format offers [$offered], the usage line names [$formats]"

mkdir -p "$scratch/fpath" "$scratch/run/alpha/archive" "$scratch/run/beta" "$scratch/run/my dir"
touch "$scratch/run/gamma" "$scratch/run/alpha/old.net" "$scratch/run/alpha/archive/2024.net" \
  "$scratch/run/beta/new.net" "$scratch/run/my dir/x.net"
cp "$completion" "$scratch/fpath/_net_tree"

# What is offered (sorted; directories without their "/") | the line typed before the Tab.
rows=(
  "--format|net_tree --fo"
  "--check|net_tree -C alpha --che"
  "dot html json|net_tree --format="
  "alpha beta my\\ dir|net_tree -C "
  "- alpha beta gamma my\\ dir|net_tree --diff="
  # A relative OLD is opened in the directory the -C options before it lead to, an absolute
  # one as it is.
  "- archive old.net|net_tree -C alpha --diff="
  "old.net|net_tree --directory=alpha --diff=o"
  "2024.net|net_tree -C alpha --diff=archive/"
  "- 2024.net|net_tree -Calpha --directory archive --diff="
  "- new.net|net_tree -C alpha -C $scratch/run/beta/ --diff="
  "- x.net|net_tree -C my\\ dir --diff="
  "gamma|net_tree -C alpha --diff=$scratch/run/g"
  # The reviews exclude each other: after one, none of them is offered.
  "--capacity --charset --color --directory --dot-names --encoding --format --help --label --no-listing --title --version|net_tree --check --"
  "|net_tree --check --format=json --che"
  "|net_tree --diff=old -C alpha --node"
  "--directory|net_tree --node=5 --di"
)
answers=$(printf '%s\n' "${rows[@]#*|}" |
  timeout 120 zsh -f "$(dirname "$0")/completion_zsh_driver.zsh" \
    "fpath=(${scratch@Q}/fpath \$fpath)" "$scratch/run" "$scratch")
status=$?
[ "$status" -eq 0 ] || fail "the zsh driver ended with status $status"
mapfile -t answers <<<"$answers"
for i in "${!rows[@]}"; do
  row=${rows[i]#*|}
  [ "${answers[i]-}" == "${rows[i]%%|*}" ] ||
    fail "offers [${answers[i]-}], expected [${rows[i]%%|*}]"
done
exit "$failures"
