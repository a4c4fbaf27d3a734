# The change review as a page: the sample against an edit of it that makes every kind of change
# (node 24 re-coded, 52 moved, 93 with 930 and 931 below it added, 37 gone with a new report,
# a new line for 600 reported, the reports of 930 and 931 resolved). The page marks the nodes of
# the new tree, lists the gone node and the reports with their listings, has the text form's
# summary line and its exit status; a list against itself is no change. No file is written.
status=1
args=(--diff=old.net --format=html)
leftover="bbslist.net old.net"
setup() {
  cp "$case_dir/../../../../examples/bbslist.net" .
  sed -e '/^   93 /d' -e 's/^\(   24 .\{53\}\)1200  /\12400  /' -e 's/^\(   52 .*\)  5\r$/\1  2\r/' \
    -e 's/^\(   37 .*\)    \r$/\1   1\r/' bbslist.net >old.net
  printf '  600 New Board%61s\r\n' "" >"$scratch/new_line"
  sed -i "1r $scratch/new_line" bbslist.net
}
check() {
  local page=$scratch/stdout summary same_status
  summary=$("$binary" --diff=old.net | tail -n 1)
  "$binary" --diff=bbslist.net --format=html >"$scratch/same_page"
  same_status=$?
  grep -qxF "<p class=\"summary\">$summary</p>" "$page" &&
    [ "$summary" == "bbslist.net against old.net: 3 added, 1 gone, 1 moved, 1 re-coded; 2 new reports, 2 resolved" ] &&
    [ "$(grep -o '<li id="node-[0-9]*" data-node="[0-9]*" data-change="[a-z -]*"' "$page" |
      sed 's/<li id="\([^"]*\)".*data-change="\([^"]*\)"/\1:\2/' | tr '\n' ' ')" == \
      'node-24:re-coded node-52:moved node-93:added node-930:added node-931:added ' ] &&
    grep -qF '<span class="change moved">~ moved <span class="was">was 52 → 2 → 1</span></span>' "$page" &&
    grep -qF '<span class="change re-coded">* re-coded <span class="was">was {2}</span></span>' "$page" &&
    grep -qxF '<li data-node="37"><span class="change gone">- gone</span> <span class="number">37</span> <span class="modem">{H}</span> <span class="listing">Copper Beech BBS        Kingsford       03866 666206</span> <span class="was">was 37 → 1</span></li>' "$page" &&
    grep -qxF '<li id="report-2" data-node="600"><span class="report">bbslist.net:2: &lt;Error&gt; Node  600: No Server listed</span> <span class="listing">New Board</span></li>' "$page" &&
    grep -qxF '<li id="resolved-27" data-node="930"><span class="report">old.net:27: &lt;Error&gt; Node  930: Invalid connect between node  930 and unknown node   93</span> <span class="listing">Signal Box BBS          Westfield       07813 227683</span></li>' "$page" &&
    [ "$same_status" -eq 0 ] &&
    grep -qxF '<p class="summary">bbslist.net against bbslist.net: 0 added, 0 gone, 0 moved, 0 re-coded; 0 new reports, 0 resolved</p>' "$scratch/same_page" &&
    ! grep -q 'data-change="' "$scratch/same_page"
}
