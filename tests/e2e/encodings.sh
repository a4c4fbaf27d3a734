#!/usr/bin/env bash
# Lists as editors of today save them: a UTF-8 byte-order mark, UTF-8 names that shift the
# columns, LF line ends. Each is read as a CP437 list is, and the run says on standard error
# why its columns may be misread; a CP437 list gets no such word, whatever its bytes.
#
#   tests/e2e/encodings.sh NET_TREE
set -u
binary=$1
source "$(dirname "$0")/harness.sh"

# node_line NODE SERVER MODEM [NAME]: a node line in its columns, CR LF ended.
node_line() { printf ' %4s%-54s%-11s%4s\r\n' "$1" " ${4:-Board $1}" "$3" "$2"; }
list() { cat; printf '!EOF\r\n'; }

# expect NAME STATUS STDOUT STDERR -- ARGUMENTS: net_tree run in $scratch/run on its list;
# STDOUT "-" leaves the console uncompared (a draw run's banner and tree).
expect() {
  local name=$1 status=$2 stdout=$3 stderr=$4
  shift 4
  [ "$1" == "--" ] && shift
  (cd "$scratch/run" && env -u COLUMNS -u NO_COLOR "${wrapper[@]}" "$binary" "$@" \
    >"$scratch/stdout" 2>"$scratch/stderr" </dev/null)
  local actual=$?
  [ "$actual" -eq "$status" ] || fail "$name: exit status $actual, expected $status"
  if [ "$stdout" != "-" ]; then
    printf '%s' "$stdout" | cmp -s - "$scratch/stdout" ||
      fail "$name: stdout differs:$(diff <(printf '%s' "$stdout") "$scratch/stdout")"
  fi
  printf '%s' "$stderr" | cmp -s - "$scratch/stderr" ||
    fail "$name: stderr differs:$(diff <(printf '%s' "$stderr") "$scratch/stderr")"
}

# use_list TEXT: a fresh run directory holding TEXT as bbslist.net.
use_list() {
  rm -rf "$scratch/run" && mkdir "$scratch/run"
  printf '%s' "$1" >"$scratch/run/bbslist.net"
}

# Board 2's name in CP437 (é 0x82, ü 0x81) and the same list as a UTF-8 editor saves it:
# each accented letter two bytes, so that the server column of line 2 moves two to the right
# and reads as blank.
cp437=$( { node_line 1 "" HST; node_line 2 1 HST $'Caf\x82 Z\x81rich'; node_line 3 2 V32; } |
  list)
utf8=$(printf '%s' "$cp437" | iconv -f CP437 -t UTF-8)
shifted="net_tree: bbslist.net:2: a reported line holds UTF-8 characters, whose bytes shift its \
columns; save the list as CP437, or run with --encoding=utf-8
"
no_server="bbslist.net:2: <Error> Node    2: No Server listed
"
unknown="bbslist.net:3: <Error> Node    3: Invalid connect between node    3 and unknown node    2
"

use_list "$cp437"
expect cp437-draw 0 - "" --
expect cp437-check 0 "bbslist.net: 3 node lines, 3 in the tree, 0 reported
" "" -- --check

use_list "$utf8"
expect utf8-draw 0 - "$shifted" --
expect utf8-check 1 "$no_server$unknown""bbslist.net: 3 node lines, 1 in the tree, 2 reported
" "$shifted" -- --check
line3=$(node_line 3 2 V32 | tr -d '\r' | sed 's/ *$//')
expect utf8-node 1 "bbslist.net:3: node 3 not in the tree
$line3
<Error> Node    3: Invalid connect between node    3 and unknown node    2
why: its route reaches node 3, whose server 2 no line names
" "$shifted" -- --node=3
# Under its label, the list is named so in the notice as in the check's lines.
expect utf8-label 1 "north:2: <Error> Node    2: No Server listed
north:3: <Error> Node    3: Invalid connect between node    3 and unknown node    2
north: 3 node lines, 1 in the tree, 2 reported
" "net_tree: north:2: a reported line holds UTF-8 characters, whose bytes shift its columns; \
save the list as CP437, or run with --encoding=utf-8
" -- --check --label=north bbslist.net

# A byte-order mark puts the root's number past its columns: the root is node 0 without a
# server, and node 2 hangs behind an unknown node 1. The mark alone is named, once, and the
# first line is not taken for UTF-8 characters because of it.
use_list $'\xEF\xBB\xBF'"$( { node_line 1 "" HST; node_line 2 1 HST; } | list)"
marked="net_tree: bbslist.net: starts with a UTF-8 byte-order mark; save it as CP437 without one, or run \
with --encoding=utf-8
"
expect mark-draw 0 - "$marked" --
expect mark-check 1 "bbslist.net:1: <Error> Node    0: No Server listed
bbslist.net:2: <Error> Node    2: Invalid connect between node    2 and unknown node    1
bbslist.net: 2 node lines, 0 in the tree, 2 reported
" "$marked" -- --check

# LF line ends: the lines run together and the end marker is never met; the draw run, the check
# and the node view all give the reason.
use_list "$( { node_line 1 "" HST; node_line 2 1 HST; } | list | tr -d '\r')"
line_feeds="net_tree: bbslist.net: no end marker line; this file has LF line ends only, and lines \
must end in CR or CR LF
"
expect lf-draw 62 - "$line_feeds" --
expect lf-check 62 "" "Error  62  at Address  202 
$line_feeds" -- --check
expect lf-node 62 "" "Error  62  at Address  202 
$line_feeds" -- --node=2

# LF line ends that happen to put the end marker at the start of a line (the first 255
# characters take the first line's LF) read through to it; the report gets the reason.
use_list "$(printf '   2%250s\n!EOF\n' '')"
expect lf-reports 1 "bbslist.net:1: <Error> Node    2: No Server listed
bbslist.net: 1 node line, 0 in the tree, 1 reported
" "net_tree: bbslist.net: this file has LF line ends only, which run its lines together; lines \
must end in CR or CR LF
" -- --check

# Read as UTF-8, the list gives the tree of its CP437 twin, console and tree file byte for
# byte, with a byte-order mark and CR LF or LF line ends alike, and no word on standard error.
draw_into() {  # draw_into DIR [ARGUMENTS]: a draw run of $scratch/run's list, its outputs kept
  local into=$1
  shift
  mkdir -p "$into"
  (cd "$scratch/run" && env -u COLUMNS "${wrapper[@]}" "$binary" "$@" >"$into/stdout" \
    2>"$into/stderr" </dev/null && cp net_tree.txt "$into/")
}
use_list "$cp437"
draw_into "$scratch/twin"
for form in plain marked line-feeds; do
  case $form in
    plain) use_list "$utf8" ;;
    marked) use_list $'\xEF\xBB\xBF'"$utf8" ;;
    line-feeds) use_list "$(printf '%s' "$utf8" | tr -d '\r')" ;;
  esac
  draw_into "$scratch/$form" --encoding=utf-8 || fail "utf8-$form: the run failed"
  for output in stdout net_tree.txt; do
    cmp -s "$scratch/twin/$output" "$scratch/$form/$output" ||
      fail "utf8-$form: $output is not the CP437 twin's"
  done
  [ -s "$scratch/$form/stderr" ] && fail "utf8-$form: $(cat "$scratch/$form/stderr")"
done
expect utf8-read-check 0 "bbslist.net: 3 node lines, 3 in the tree, 0 reported
" "" -- --check --encoding=utf-8

# A character CP437 cannot show, and a byte that is not UTF-8, stop the read at their line and
# column, counted in characters.
use_list "$( { node_line 1 "" HST; printf ' %4s Caf\xC3\xA9 \xE2\x82\xAC\r\n' 2; } | list)"
expect not-in-cp437 57 "" "Error  57  at Address  209 
net_tree: bbslist.net:2: column 12: a character that CP437 cannot show
" -- --check --encoding=utf-8
use_list "$( { node_line 1 "" HST; printf ' %4s Caf\x82\r\n' 2; } | list)"
expect not-utf8 57 "" "Error  57  at Address  210 
net_tree: bbslist.net:2: column 10: not UTF-8; read the list without --encoding=utf-8
" -- --check --encoding=utf-8

[ "$failures" -eq 0 ]
