#!/usr/bin/env bash
# The review options on small lists, each pair of lists showing one kind of change, and on the
# sample list: exact standard output, standard error and exit status, and the directory left
# as it was, byte for byte.
#
#   tests/e2e/review.sh NET_TREE SAMPLE_LIST
set -u
binary=$1
sample=$2
source "$(dirname "$0")/harness.sh"

# node_line NODE SERVER MODEM: a node line in its columns, CR LF ended.
node_line() { printf ' %4s%-54s%-11s%4s\r\n' "$1" " Board $1" "$3" "$2"; }
list() { cat; printf '!EOF\r\n'; }

snapshot() {
  (cd "$1" && find . -printf '%P %y %s %m %T@\n' | sort && find . -type f -print0 | sort -z |
    xargs -0 -r cat)
}

# expect NAME STATUS STDOUT STDERR [STDIN] -- ARGUMENTS: net_tree run in $scratch/run.
expect() {
  local name=$1 status=$2 stdout=$3 stderr=$4 stdin=${5:-/dev/null}
  shift 5
  [ "$1" == "--" ] && shift
  local before
  before=$(snapshot "$scratch/run")
  (cd "$scratch/run" && env -u COLUMNS "${wrapper[@]}" "$binary" "$@" \
    >"$scratch/stdout" 2>"$scratch/stderr" <"$stdin")
  local actual=$?
  [ "$actual" -eq "$status" ] || fail "$name: exit status $actual, expected $status"
  printf '%s' "$stdout" | cmp -s - "$scratch/stdout" ||
    fail "$name: stdout differs:$(diff <(printf '%s' "$stdout") "$scratch/stdout")"
  printf '%s' "$stderr" | cmp -s - "$scratch/stderr" ||
    fail "$name: stderr differs:$(diff <(printf '%s' "$stderr") "$scratch/stderr")"
  [ "$before" == "$(snapshot "$scratch/run")" ] || fail "$name: the directory changed"
}

# pair NAME OLD_LIST NEW_LIST STATUS STDOUT: --diff=old.net of the two.
pair() {
  rm -rf "$scratch/run" && mkdir "$scratch/run"
  printf '%s' "$2" >"$scratch/run/old.net"
  printf '%s' "$3" >"$scratch/run/bbslist.net"
  touch -d '2001-02-03 04:05:06' "$scratch/run/old.net" "$scratch/run/bbslist.net"
  expect "$1" "$4" "$5" "" /dev/null -- --diff=old.net
}

base=$( { node_line 1 "" HST; node_line 2 1 HST; node_line 3 1 V32; node_line 4 3 2400; } | list)
added=$( { node_line 1 "" HST; node_line 2 1 HST; node_line 3 1 V32; node_line 4 3 2400
  node_line 40 4 1200; } | list)
moved=$( { node_line 1 "" HST; node_line 2 1 HST; node_line 3 1 V32; node_line 4 2 2400; } | list)
recoded=$( { node_line 1 "" HST; node_line 2 1 V32; node_line 3 1 V32; node_line 4 3 2400; } |
  list)
reported=$( { node_line 1 "" HST; node_line 2 1 HST; node_line 3 1 V32; node_line 5 "" 2400
  node_line 4 3 2400; } | list)
summary() { echo "bbslist.net against old.net: $1"; }

# Each node change ends with the listing of the node's line after two blanks.
pair added "$base" "$added" 1 "+ 40 {1}: 40 → 4 → 3 → 1  Board 40
$(summary "1 added, 0 gone, 0 moved, 0 re-coded; 0 new reports, 0 resolved")
"
pair gone "$added" "$base" 1 "- 40 {1}: was 40 → 4 → 3 → 1  Board 40
$(summary "0 added, 1 gone, 0 moved, 0 re-coded; 0 new reports, 0 resolved")
"
pair moved "$base" "$moved" 1 "~ 4: 4 → 2 → 1, was 4 → 3 → 1  Board 4
$(summary "0 added, 0 gone, 1 moved, 0 re-coded; 0 new reports, 0 resolved")
"
pair re-coded "$base" "$recoded" 1 "* 2: {V}, was {H}  Board 2
$(summary "0 added, 0 gone, 0 moved, 1 re-coded; 0 new reports, 0 resolved")
"
pair report-new "$base" "$reported" 1 "! bbslist.net:4: <Error> Node    5: No Server listed
$(summary "0 added, 0 gone, 0 moved, 0 re-coded; 1 new report, 0 resolved")
"
pair report-resolved "$reported" "$base" 1 "= old.net:4: <Error> Node    5: No Server listed
$(summary "0 added, 0 gone, 0 moved, 0 re-coded; 0 new reports, 1 resolved")
"
pair same "$reported" "$reported" 0 "$(summary "0 added, 0 gone, 0 moved, 0 re-coded; 0 new reports, 0 resolved")
"
# A report whose line moved is the same report.
reported_later=$( { node_line 1 "" HST; node_line 2 1 HST; node_line 3 1 V32; node_line 4 3 2400
  node_line 5 "" 2400; } | list)
pair report-on-another-line "$reported" "$reported_later" 0 \
  "$(summary "0 added, 0 gone, 0 moved, 0 re-coded; 0 new reports, 0 resolved")
"

# The old list from standard input, and the old list failing: its error line, and the reason
# on standard error naming it.
rm -rf "$scratch/run" && mkdir "$scratch/run"
printf '%s' "$added" >"$scratch/run/bbslist.net"
printf '%s' "$base" >"$scratch/old.net"
expect standard-input 1 "+ 40 {1}: 40 → 4 → 3 → 1  Board 40
bbslist.net against standard input: 1 added, 0 gone, 0 moved, 0 re-coded; 0 new reports, 0 resolved
" "" "$scratch/old.net" -- --diff=-
expect no-listing 1 "+ 40 {1}: 40 → 4 → 3 → 1
bbslist.net against standard input: 1 added, 0 gone, 0 moved, 0 re-coded; 0 new reports, 0 resolved
" "" "$scratch/old.net" -- --diff=- --no-listing
expect old-missing 53 "" "Error  53  at Address  122 
net_tree: missing.net: no such file
" /dev/null -- --diff=missing.net
printf '%s' "$( { node_line 1 "" HST; node_line 2 1 HST; })" >"$scratch/no_end.net"
expect old-without-end-marker 62 "" "Error  62  at Address  202 
net_tree: standard input: read past the end of the file
" "$scratch/no_end.net" -- --diff=-

# The list as an operand or standard input, shown by its path under -C or by its label; a
# list or an OLD not found is named by the path where it was looked for.
rm -rf "$scratch/run" && mkdir -p "$scratch/run/lists/north"
printf '%s' "$base" >"$scratch/run/lists/north/bbslist.net"
printf '%s' "$reported" >"$scratch/run/lists/north/edit.net"
printf '%s' "$reported" >"$scratch/staged.net"
expect operand 1 "lists/north/edit.net:4: <Error> Node    5: No Server listed
lists/north/edit.net: 5 node lines, 4 in the tree, 1 reported
" "" /dev/null -- -C lists -C north --check edit.net
expect standard-input-labelled 1 "bbslist.net:4: <Error> Node    5: No Server listed
bbslist.net: 5 node lines, 4 in the tree, 1 reported
" "" "$scratch/staged.net" -- --check --label=bbslist.net -
expect diff-of-operand 1 "! edit.net:4: <Error> Node    5: No Server listed
edit.net against standard input: 0 added, 0 gone, 0 moved, 0 re-coded; 1 new report, 0 resolved
" "" "$scratch/run/lists/north/bbslist.net" -- --diff=- -C lists/north edit.net --label=edit.net
expect operand-missing 53 "" "Error  53  at Address  102 
net_tree: lists/north/gone.net: no such file
" /dev/null -- -C lists -C north --node=5 gone.net
expect old-missing-under-C 53 "" "Error  53  at Address  122 
net_tree: lists/north/old.net: no such file
" /dev/null -- -C lists -C north --diff=old.net
expect operand-in-draw-run 2 "" "net_tree: unexpected argument 'edit.net'
Try 'net_tree --help' for more information.
" /dev/null -- -C lists/north edit.net

# The check against an older list marks the reports that it does not make and fails on them
# alone; its OLD, from standard input or a file, is read before the list.
printf '%s' "$( { node_line 1 "" HST; node_line 2 1 HST; node_line 3 1 V32; node_line 5 "" 2400
  node_line 4 3 2400; node_line 6 9 2400; } | list)" >"$scratch/run/lists/north/more.net"
expect check-against-old-new 1 "lists/north/more.net:4: <Error> Node    5: No Server listed
lists/north/more.net:6: new: <Error> Node    6: Invalid connect between node    6 and unknown node    9
lists/north/more.net: 6 node lines, 4 in the tree, 2 reported, 1 new
" "" /dev/null -- -C lists/north --check --diff=edit.net more.net
expect check-against-old-none-new 0 "bbslist.net:4: <Error> Node    5: No Server listed
bbslist.net: 5 node lines, 4 in the tree, 1 reported, 0 new
" "" "$scratch/staged.net" -- --check --diff=lists/north/edit.net --label=bbslist.net -
expect check-against-old-fails 62 "" "Error  62  at Address  202 
net_tree: standard input: read past the end of the file
" "$scratch/no_end.net" -- --check --diff=- lists/north/edit.net

# The list as lines for git diff: by node number, each node line with its route or its report,
# and its listing.
printf '%s' "$( { node_line 3 1 V32; node_line 1 "" HST; node_line 7 "" 2400; node_line 3 1 2400
  node_line 30 3 1200; } | list)" >"$scratch/run/lists/shuffled.net"
expect textconv 0 "1 {H}: 1 | Board 1
3 {V}: 3 → 1 | Board 3
3 {2}: not in the tree | Board 3
3: <Error> Node    3: Duplicated in the BBSLIST
7 {2}: not in the tree | Board 7
7: <Error> Node    7: No Server listed
30 {1}: 30 → 3 → 1 | Board 30
" "" /dev/null -- --textconv lists/shuffled.net

# A standard output that is the list read is refused, the operand or standard input alike.
(cd "$scratch/run" && "${wrapper[@]}" "$binary" --check lists/north/edit.net \
  >>lists/north/edit.net 2>"$scratch/stderr")
refused=$?
[ "$refused" -eq 75 ] || fail "operand as standard output: exit status $refused, expected 75"
grep -qx "net_tree: standard output is lists/north/edit.net" "$scratch/stderr" ||
  fail "operand as standard output: $(cat "$scratch/stderr")"
(cd "$scratch/run" && "${wrapper[@]}" "$binary" --textconv - <lists/north/edit.net \
  >>lists/north/edit.net 2>"$scratch/stderr")
refused=$?
[ "$refused" -eq 75 ] || fail "standard input as standard output: exit status $refused, expected 75"
grep -qx "net_tree: standard output is standard input" "$scratch/stderr" ||
  fail "standard input as standard output: $(cat "$scratch/stderr")"
cmp -s "$scratch/staged.net" "$scratch/run/lists/north/edit.net" ||
  fail "a refused review changed the list it reads"

# Where nodes of the sample stand: deep in the tree, the root, a node also reported, a node of
# each report kind, and a number that no line names.
rm -rf "$scratch/run" && mkdir "$scratch/run"
cp "$sample" "$scratch/run/bbslist.net"
expect node-deep 0 "bbslist.net:22: node 5211 in the tree
 5211 Lantern Hall BBS        Ashcombe        05299 499309 1200       5210
modem {1}, level 6
route 5211 {1} → 5210 {2} → 521 {V} → 52 {D} → 5 {V} → 1 {D}
serves 0 nodes directly, 0 in all
" "" /dev/null -- --node=5211
expect node-root 0 "bbslist.net:1: node 1 in the tree
    1 Harbour Lights BBS      Tarrow          01000 100000 HST/DS        0
modem {D}, level 1
route 1 {D}
serves 5 nodes directly, 32 in all
" "" /dev/null -- --node=1
expect node-server 0 "bbslist.net:17: node 52 in the tree
   52 Harbour Lights BBS      Tarrow          01704 875664 HST/DS        5
modem {D}, level 3
route 52 {D} → 5 {V} → 1 {D}
serves 3 nodes directly, 5 in all
" "" /dev/null -- --node=52
expect node-duplicate 0 "bbslist.net:8: node 22 in the tree
   22 Quayside BBS            Dunmere         02433 833103 V32           2
modem {V}, level 3
route 22 {V} → 2 {H} → 1 {D}
serves 0 nodes directly, 0 in all
bbslist.net:23: node 22 not in the tree
   22 Redbrick BBS            Kingsford       04218 604038 HST           2
<Error> Node   22: Duplicated in the BBSLIST
why: bbslist.net:8 names node 22 first
" "" /dev/null -- --node=22
expect node-no-server 1 "bbslist.net:15: node 37 not in the tree
   37 Copper Beech BBS        Kingsford       03866 666206 HST
<Error> Node   37: No Server listed
why: the line names no server in columns 71-74
" "" /dev/null -- --node=37
expect node-out-of-range 1 "bbslist.net:39: node 10000 not in the tree
  1E4 Redbrick BBS            Kingsford       04922 479702 HST           1
<Error> Node %10000 : Node number out of range
why: node numbers lie between -999 and 9999
" "" /dev/null -- --node=10000
expect node-unknown-server 1 "bbslist.net:31: node 78 not in the tree
   78 Copper Beech BBS        Kingsford       04570 541870 2400         77
<Error> Node   78: Invalid connect between node   77 and unknown node  999
why: its route reaches node 77, whose server 999 no line names
" "" /dev/null -- --node=78
expect node-circular 1 "bbslist.net:38: node 302 not in the tree
  302 Lantern Hall BBS        Ashcombe        06003 374973 2400        300
<Error> Node  302: Circular connect through node  300
why: its route comes back to node 300 and never reaches node 1
" "" /dev/null -- --node=302
expect node-unnamed 1 "node 4242: no line of bbslist.net names it
" "" /dev/null -- --node=4242

# The line of a report is the line of the file: after a blank line, and after a line longer
# than the reader takes, which it reads as two node lines.
rm -rf "$scratch/run" && mkdir "$scratch/run"
{
  node_line 1 "" HST
  printf '\r\n'
  node_line 2 1 HST | tr -d '\r\n'
  printf '%0226d\r\n' 0 | tr 0 x
  node_line 5 "" 2400
  printf '!EOF\r\n'
} >"$scratch/run/bbslist.net"
expect check-file-lines 1 "bbslist.net:2: <Error> Node    0: No Server listed
bbslist.net:3: <Error> Node    0: No Server listed
bbslist.net:4: <Error> Node    5: No Server listed
bbslist.net: 5 node lines, 2 in the tree, 3 reported
" "" /dev/null -- --check

# The node view shows the control characters of a line as their pictures, never raw: an
# escape sequence that would clear the screen, a tab, a line feed that would start a forged line
# of output, a DEL; a CP437 glyph (0xC4) as itself.
rm -rf "$scratch/run" && mkdir "$scratch/run"
{
  node_line 1 "" HST
  LC_ALL=C printf ' %4s%-54s%-11s%4s\r\n' 7 $' \e[2J\xc4\tBoard\nroute 7 {D}\x7f' HST ""
  printf '!EOF\r\n'
} >"$scratch/run/bbslist.net"
expect node-control-characters 1 "bbslist.net:2: node 7 not in the tree
    7 ␛[2J─␉Board␊route 7 {D}␡$(printf '%29s' '')HST
<Error> Node    7: No Server listed
why: the line names no server in columns 71-74
" "" /dev/null -- --node=7

# A hostile listing, columns 6-59 holding what each output must escape: quotes, backslashes (one
# before N, which Graphviz reads as the node's name), markup and an entity, CP437 bytes from 0x80
# on, an escape sequence, a tab, a line feed and a DEL. Node 7 is in the tree, node 8 reported.
# --diff and --node show it as text with the control characters as their pictures; every JSON
# document carries it as that text in its "listing" members; the digraph, drawn by dot, shows it
# as it is in node 7's tooltip and label; --no-listing leaves it out of all of them.
rm -rf "$scratch/run" && mkdir "$scratch/run"
hostile=$(LC_ALL=C printf 'Evil "Board" \\N\\\\ <b>&amp;</b> \x82\xc4\e[2J\tTab\nx\x7f')
listing='Evil "Board" \N\\ <b>&amp;</b> é─␛[2J␉Tab␊x␡'
{
  node_line 1 "" HST
  LC_ALL=C printf ' %4s %-53s%-11s%4s\r\n' 7 "$hostile" HST 1
  LC_ALL=C printf ' %4s %-53s%-11s%4s\r\n' 8 "$hostile" 2400 ""
} | list >"$scratch/run/bbslist.net"
{ node_line 1 "" HST; } | list >"$scratch/run/old.net"
expect hostile-diff 1 "+ 7 {H}: 7 → 1  $listing
! bbslist.net:3: <Error> Node    8: No Server listed
bbslist.net against old.net: 1 added, 0 gone, 0 moved, 0 re-coded; 1 new report, 0 resolved
" "" /dev/null -- --diff=old.net
expect hostile-node 0 "bbslist.net:2: node 7 in the tree
    7 $listing         HST           1
modem {H}, level 2
route 7 {H} → 1 {H}
serves 0 nodes directly, 0 in all
" "" /dev/null -- --node=7
if command -v python3 >/dev/null; then
  # listings_of WANTED -- ARGUMENTS: every "listing" and "old_listing" member of the document
  # must be the hostile listing or the root's, and WANTED of them the hostile one.
  listings_of() {
    local wanted=$1
    shift 2
    (cd "$scratch/run" && "${wrapper[@]}" "$binary" "$@" >"$scratch/stdout" 2>"$scratch/stderr" \
      </dev/null)
    local shown
    shown=$(PYTHONIOENCODING=utf-8 python3 -c '
import json, sys
listing, root = sys.argv[1], "Board 1"
found = []
def walk(value):
    if isinstance(value, dict):
        for key, member in value.items():
            if key in ("listing", "old_listing"):
                found.append(member)
            walk(member)
    elif isinstance(value, list):
        for member in value:
            walk(member)
walk(json.loads(sys.stdin.buffer.read().decode("utf-8")))
strange = [text for text in found if text not in (listing, root)]
print(sum(text == listing for text in found), strange)
' "$listing" <"$scratch/stdout" 2>&1)
    [ "$shown" == "$wanted []" ] || fail "$*: listings [$shown], expected [$wanted []]"
  }
  # The run: two node lines and node 7 in the tree; the check: node 8's report; the diff: the
  # added node and the new report; the node view: its line, its first hop and none else.
  listings_of 3 -- --format=json
  listings_of 1 -- --check --format=json
  listings_of 2 -- --diff=old.net --format=json
  listings_of 2 -- --node=7 --format=json
  listings_of 2 -- --node=8 --format=json
  for arguments in "--format=json" "--check --format=json" "--diff=old.net --format=json" \
    "--node=7 --format=json"; do
    # shellcheck disable=SC2086
    listings_of 0 -- $arguments --no-listing
  done
else
  echo "skipped: python3 is missing, so the documents of a hostile listing were not parsed"
fi
if command -v dot >/dev/null && command -v python3 >/dev/null; then
  # drawn_listing ARGUMENTS: node 7's tooltip and the lines of its label in the SVG dot makes of
  # the digraph, one a line.
  drawn_listing() {
    (cd "$scratch/run" && "${wrapper[@]}" "$binary" "$@" </dev/null) | dot -Tsvg 2>"$scratch/stderr" |
      PYTHONIOENCODING=utf-8 python3 -c '
import sys, xml.etree.ElementTree as tree
svg = "{http://www.w3.org/2000/svg}"
link = "{http://www.w3.org/1999/xlink}title"
for node in tree.parse(sys.stdin).iter(svg + "g"):
    if node.findtext(svg + "title") == "n7":
        anchor = next(node.iter(svg + "a"), node)
        print(anchor.get(link, "no tooltip"))
        for text in node.iter(svg + "text"):
            print(text.text.replace("\u00a0", " "))
'
  }
  drawn=$(drawn_listing --format=dot)
  [ "$drawn" == "$listing
7
{H}" ] || fail "the digraph's node 7: [$drawn]"
  drawn=$(drawn_listing --format=dot --dot-names)
  [ "$drawn" == "$listing
7 {H}
$listing" ] || fail "the digraph's node 7 with --dot-names: [$drawn]"
  drawn=$(drawn_listing --format=dot --no-listing)
  [ "$drawn" == "no tooltip
7
{H}" ] || fail "the digraph's node 7 with --no-listing: [$drawn]"
else
  echo "skipped: dot or python3 is missing, so the digraph of a hostile listing was not drawn"
fi

# A -C directory and an OLD whose names are not UTF-8 (Latin-1 bytes): each JSON document names
# them with U+FFFD and parses as UTF-8; so does the diff's page, and the check's page and
# digraph, which name no path, are UTF-8 as well.
rm -rf "$scratch/run" && mkdir -p "$scratch/run/dir"$'\xff'
cp "$sample" "$scratch/run/dir"$'\xff'/bbslist.net
cp "$sample" "$scratch/run/dir"$'\xff'/old$'\xe9'.net
# shows_paths STATUS EXPECTED -- ARGUMENTS: the document's paths, one a line: "list",
# "old_list" and each "why" of a node's reports, as Python's strict UTF-8 decoder reads them;
# "text" for a document that is only checked to be UTF-8.
shows_paths() {
  local status=$1 expected=$2
  shift 3
  (cd "$scratch/run" && "${wrapper[@]}" "$binary" -C "dir"$'\xff' "$@" >"$scratch/stdout" \
    2>"$scratch/stderr" </dev/null)
  local actual=$?
  row="-C dir\\xff $*"
  [ "$actual" -eq "$status" ] || fail "exit status $actual, expected $status: $(cat "$scratch/stderr")"
  local shown
  shown=$(PYTHONIOENCODING=utf-8 python3 -c '
import json, sys
text = sys.stdin.buffer.read().decode("utf-8")
if sys.argv[1] == "text":
    print("text")
else:
    document = json.loads(text)
    for name in ("list", "old_list"):
        if name in document:
            print(document[name])
    for reported in document.get("reported", []):
        print(reported["why"])
' "$expected" <"$scratch/stdout" 2>&1)
  [ "$shown" == "$expected" ] || fail "shows [$shown], expected [$expected]"
  row=""
}
if command -v python3 >/dev/null; then
  shows_paths 1 "dir�/bbslist.net" -- --check --format=json
  shows_paths 0 "dir�/bbslist.net
dir�/old�.net" -- --diff=old$'\xe9'.net --format=json
  shows_paths 0 "dir�/bbslist.net
dir�/bbslist.net:8 names node 22 first" -- --node=22 --format=json
  shows_paths 1 text -- --check --format=html
  shows_paths 0 text -- --diff=old$'\xe9'.net --format=html
  shows_paths 1 text -- --check --format=dot
else
  echo "skipped: python3 is missing, so the documents of a path that is not UTF-8 were not parsed"
fi

exit "$failures"
