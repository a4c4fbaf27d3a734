#!/usr/bin/env bash
# --color in the reviews: the coloured text is the plain text with the SGR sequences the rule
# puts in (<Error> red; diff marks + = green, - ! red, ~ * yellow; the node's standing line
# bold); auto colours only a terminal, and NO_COLOR stops it there; the picture, net_tree.txt
# and the documents never carry colour.
#
#   tests/e2e/review_colors.sh NET_TREE
set -u
binary=$1
source "$(dirname "$0")/harness.sh"

node_line() { printf ' %4s%-54s%-11s%4s\r\n' "$1" " Board $1" "$3" "$2"; }
list() { cat; printf '!EOF\r\n'; }
esc=$'\e'

mkdir "$scratch/run"
cd "$scratch/run" || exit 1
{ node_line 1 "" HST; node_line 2 1 HST; node_line 3 1 V32; node_line 4 3 2400; } | list >old.net
{ node_line 1 "" HST; node_line 2 1 V32; node_line 4 2 2400; node_line 40 4 1200
  node_line 5 "" 2400; node_line 6 99 HST; } | list >bbslist.net

# run NAME ARGUMENTS...: standard output of net_tree into $scratch/NAME, at most 64 KiB.
run() {
  local name=$1
  shift
  timeout 20 "${wrapper[@]}" "$binary" "$@" </dev/null 2>/dev/null | head -c 65536 >"$scratch/$name"
}
# The colour rule, applied to plain text.
color_check() { sed "s/<Error>/$esc[31m<Error>$esc[0m/"; }
color_diff() {
  sed -e '$!s/^\([+=]\)/'"$esc"'[32m\1'"$esc"'[0m/' -e '$!s/^\([-!]\)/'"$esc"'[31m\1'"$esc"'[0m/' \
    -e '$!s/^\([~*]\)/'"$esc"'[33m\1'"$esc"'[0m/'
}
color_node() { sed -E "s/^(bbslist\.net:[0-9]+: node 5 (not )?in the tree)$/$esc[1m\1$esc[0m/"; }
same() {  # same WHAT EXPECTED ACTUAL
  cmp -s "$2" "$3" || fail "$1: differs:$(diff "$2" "$3" | head -n 20 | cat -v)"
}

for review in check diff node; do
  case $review in
    check) args=(--check) rule=color_check ;;
    diff) args=(--diff=old.net) rule=color_diff ;;
    node) args=(--node=5) rule=color_node ;;
  esac
  run "$review.never" "${args[@]}" --color=never
  run "$review.default" "${args[@]}"
  run "$review.always" "${args[@]}" --color=always
  NO_COLOR=1 run "$review.always_no_color" "${args[@]}" --color=always
  grep -q "$esc" "$scratch/$review.never" && fail "$review: colour with --color=never"
  grep -q "$esc" "$scratch/$review.always" || fail "$review: no colour with --color=always"
  same "$review auto into a pipe" "$scratch/$review.never" "$scratch/$review.default"
  $rule <"$scratch/$review.never" >"$scratch/$review.expected"
  same "$review always" "$scratch/$review.expected" "$scratch/$review.always"
  same "$review always, NO_COLOR" "$scratch/$review.expected" "$scratch/$review.always_no_color"
  # On a terminal auto colours, unless NO_COLOR is set and not empty. The terminal ends lines
  # with CR LF.
  for no_color in unset "" 1; do
    if [ $no_color == unset ]; then expected=$review.expected; else expected=$review.never; fi
    [ "$no_color" == "" ] && expected=$review.expected
    (if [ $no_color == unset ]; then unset NO_COLOR; else export NO_COLOR=$no_color; fi
      timeout 20 script -qec "'$binary' ${args[*]}" /dev/null </dev/null 2>/dev/null |
        head -c 65536 | tr -d '\r' >"$scratch/$review.terminal")
    same "$review auto on a terminal, NO_COLOR=$no_color" "$scratch/$expected" \
      "$scratch/$review.terminal"
  done
done
grep -q "^$esc\[32m+$esc\[0m 40 " "$scratch/diff.always" || fail "diff: no green + for node 40"
grep -q "^$esc\[31m-$esc\[0m 3 " "$scratch/diff.always" || fail "diff: no red - for node 3"

# The documents and the picture stay plain.
run json --check --format=json --color=always
grep -q "$esc" "$scratch/json" && fail "the check's document carries colour"
run picture --color=always
grep -q "$esc" "$scratch/picture" && fail "the picture carries colour"
LC_ALL=C grep -q "$esc" net_tree.txt && fail "net_tree.txt carries colour"
exit "$failures"
