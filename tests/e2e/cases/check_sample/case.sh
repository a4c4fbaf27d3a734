# The sample list checked: its reports in the order of a run and the summary; the directory,
# an old net_tree.txt in it, stays as it was, file by file.
status=1
args=(--check)
leftover="bbslist.net"
snapshot() { find . -printf '%P %y %s %m %T@\n' | sort; }
setup() {
  cp "$case_dir/../../../../examples/bbslist.net" .
  touch -d '2001-02-03 04:05:06' bbslist.net net_tree.txt
  snapshot >"$scratch/before.list"
}
check() {
  cmp -s bbslist.net "$case_dir/../../../../examples/bbslist.net" &&
    snapshot | cmp -s - "$scratch/before.list"
}
