# The run as a page under the keeper's heading, the same tree file as a run without the options:
# on standard output one page, dated by the list's modification time, with the reports of nodes
# 5 and 77 linking to their lines and the tree of nodes 1, 2, 20 and 3 nested as drawn, every
# node and report with its listing (columns 6-59) in sight. JSON keeps the system's own title.
args=(--format=html "--title=North & <Net>")
setup() { touch -d '2027-01-03 11:42:30 UTC' bbslist.net; }
check() {
  local page=$scratch/stdout
  head -n 1 "$page" | grep -qx '<!DOCTYPE html>' && tail -n 1 "$page" | grep -qx '</html>' &&
    grep -qxF '<title>North &amp; &lt;Net&gt;</title>' "$page" &&
    grep -qxF '<h1>North &amp; &lt;Net&gt;</h1>' "$page" &&
    grep -qxF '<p class="date">The node list of 2027-01-03 11:42 UTC</p>' "$page" &&
    grep -qxF '<li id="report-3" data-node="5"><span class="report">&lt;Error&gt; Node    5: No Server listed</span> <span class="listing">Tarrow Central BBS      Marlow Cross    07838 309458</span> <a href="#line-3">line 3</a></li>' "$page" &&
    grep -qF '<span class="listing">Old Mill BBS            Norbury         05676 518916</span> <a href="#line-5">line 5</a></li>' "$page" &&
    grep -qxF '<h2>The tree: 4 nodes</h2>' "$page" &&
    [ "$(grep -o '<li id="node-[0-9]*"' "$page" | tr '\n' ' ')" == \
      '<li id="node-1" <li id="node-2" <li id="node-20" <li id="node-3" ' ] &&
    grep -qxF '<li id="node-20" data-node="20"><span class="node"><span class="number">20</span> <span class="modem">{C}</span> <span class="listing">Kestrel Point BBS       Westfield       06757 414187</span></span></li>' "$page" &&
    [ "$(grep -c '<details open><summary>' "$page")" -eq 2 ] &&
    grep -qxF '<dt>Nodes in the tree</dt><dd>4</dd>' "$page" &&
    grep -qxF '<dt>Node lines reported</dt><dd>2</dd>' "$page" &&
    grep -qF '<dt>Deepest level</dt><dd>3: node <a href="#node-20">20</a> ' "$page" &&
    grep -qxF '<tr><td class="modem">{?}</td><td>Unknown</td><td class="nodes">1</td></tr>' "$page" &&
    grep -qxF '<tr><td class="modem">{D}</td><td>HST/V32 Dual Standard</td><td class="nodes">0</td></tr>' "$page" &&
    mkdir "$scratch/json" && cp bbslist.net "$scratch/json/" &&
    (cd "$scratch/json" && "$binary" --format=json --title=North) |
    grep -qF '"title": "Tarrowmesh Network Tree Version 6.0"'
}
