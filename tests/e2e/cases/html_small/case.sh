# The run as a page, the same tree file as a run without the option: on standard output one
# page with the reports of nodes 5 and 77 linking to their lines and the tree of nodes 1, 2,
# 20 and 3 nested as drawn, each node with its line as its title.
args=(--format=html)
check() {
  local page=$scratch/stdout
  head -n 1 "$page" | grep -qx '<!DOCTYPE html>' && tail -n 1 "$page" | grep -qx '</html>' &&
    grep -qF '<li id="report-3" data-node="5"><span class="report">&lt;Error&gt; Node    5: No Server listed</span> <a href="#line-3">line 3</a></li>' "$page" &&
    grep -qF '<a href="#line-5">line 5</a></li>' "$page" &&
    grep -qF '<h2>The tree: 4 nodes</h2>' "$page" &&
    [ "$(grep -o 'role="treeitem" id="node-[0-9]*"' "$page" | tr '\n' ' ')" == \
      'role="treeitem" id="node-1" role="treeitem" id="node-2" role="treeitem" id="node-20" role="treeitem" id="node-3" ' ] &&
    grep -qF '<span class="node" title="   20 Kestrel Point BBS       Westfield       06757 414187 CmpCom        2"><span class="number">20</span> <span class="modem">{C}</span></span></li>' "$page" &&
    [ "$(grep -c '<ul role="group">' "$page")" -eq 2 ]
}
