#!/usr/bin/env bash
# The bash completion, sourced and driven as bash drives it: COMP_WORDS and COMP_CWORD set as
# bash splits the line (it breaks words at "="), then COMPREPLY compared, in a directory with
# two directories and a file. Every long option of --help's usage lines must be offered.
#
#   tests/completion_bash.sh COMPLETION_FILE NET_TREE
set -u
completion=$1
binary=$2
source "$(dirname "$0")/e2e/harness.sh"

# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: cannot source $completion"; exit 1; }
[[ "$(complete -p net_tree 2>/dev/null)" == "complete -F _net_tree net_tree" ]] ||
  fail "net_tree is not completed by _net_tree: [$(complete -p net_tree 2>&1)]"

mkdir -p "$scratch/run/alpha/archive" "$scratch/run/beta" && touch "$scratch/run/gamma"
mkdir -p "$scratch/run/beta/my lists"
touch "$scratch/run/alpha/old.net" "$scratch/run/alpha/archive/2024.net" "$scratch/run/beta/new.net" \
  "$scratch/run/beta/my lists/x.net"
cd "$scratch/run" || exit 1

# complete_line <expected replies, sorted, blank-separated> <words of the line...>: the last
# word is the one being completed.
complete_line() {
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _net_tree 2>"$scratch/stderr"
  local actual
  actual=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
  [ "${actual% }" == "$expected" ] || fail "[$*]: offers [${actual% }], expected [$expected]"
  [ ! -s "$scratch/stderr" ] || fail "[$*]: wrote to standard error: $(cat "$scratch/stderr")"
}

complete_line "--format=" net_tree --f
complete_line "--version" net_tree --ver
complete_line "--check" net_tree -C alpha --che
complete_line "--diff= --directory=" net_tree --di
complete_line "dot html json" net_tree --format = ""
complete_line "dot" net_tree --format = d
complete_line "html" net_tree --check --format h
complete_line "alpha beta" net_tree -C ""
complete_line "alpha beta" net_tree --check -C ""
complete_line "alpha" net_tree --directory = a
complete_line "beta" net_tree --directory b
complete_line "- alpha beta gamma" net_tree --diff = ""
complete_line "gamma" net_tree --diff g
complete_line "-" net_tree --diff -
complete_line "" net_tree --node = ""
complete_line "" net_tree --node 1
complete_line "--title=" net_tree --ti
complete_line "--textconv" net_tree --te
complete_line "" net_tree --check --label = ""
complete_line "" net_tree --format=html --title = ""
complete_line "" net_tree gam

# A relative OLD is opened in the directory the -C options before it lead to, an absolute one
# as it is.
complete_line "- archive/ old.net" net_tree -C alpha --diff = ""
complete_line "old.net" net_tree --directory = alpha --diff = o
complete_line "archive/2024.net" net_tree -C alpha --diff archive/
complete_line "- 2024.net" net_tree -Calpha --directory = archive --diff = ""
complete_line "- my lists/ new.net" net_tree -C alpha -C "$scratch/run/beta/" --diff = ""
complete_line "- x.net" net_tree -C 'beta/my\ lists' --diff = ""
complete_line "- x.net" net_tree -C beta -C "'my lists'" --diff = ""
HOME=$scratch/run/beta complete_line "- x.net" net_tree -C "~/my\\ lists" --diff = ""
complete_line "$scratch/run/gamma" net_tree -C alpha --diff = "$scratch/run/g"

# The reviews exclude each other: after one, none of them is offered, whatever came between.
complete_line "--capacity= --charset= --color= --directory= --dot-names --encoding= --format= --help --label= --no-listing --title= --version" net_tree --check --
complete_line "" net_tree --check --format = json --che
complete_line "" net_tree --diff = old -C alpha --node
complete_line "--directory=" net_tree --node 5 --di
complete_line "--check" net_tree --format = json --che
complete_line "--check" net_tree -C --check --che

COMP_WORDS=(net_tree -) COMP_CWORD=1 COMPREPLY=()
_net_tree 2>/dev/null
offered=" ${COMPREPLY[*]} "
help=$("$binary" --help) || fail "--help failed"
for option in $(sed -n '1,/^$/p' <<<"$help" | grep -o -- '--[a-z][a-z-]*' | sort -u) -h -C; do
  [[ "$offered" == *" $option"[=\ ]* ]] || fail "'$option' of --help is not offered after '-'"
done

# Every format of --help's usage line, and no other, is offered after --format.
formats=$(sed -n '1,/^$/s/.*--format=\([a-z|]\+\).*/\1/p' <<<"$help" | tr '|' '\n' | sort |
  tr '\n' ' ')
[ -n "$formats" ] || fail "no formats in the usage line of --help"
complete_line "${formats% }" net_tree --format = ""

exit "$failures"
