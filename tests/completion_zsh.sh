#!/usr/bin/env bash
# The zsh completion: zsh reads it without a syntax error, it names itself for net_tree, and
# every long option of --help's usage lines has an entry in it. Skipped without zsh.
#
#   tests/completion_zsh.sh COMPLETION_FILE NET_TREE
set -u
completion=$1
binary=$2
if ! command -v zsh >/dev/null; then
  echo "skipped: zsh is not installed (apt-get install zsh)"
  exit 77
fi
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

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
exit "$failures"
