# The sample list checked, with the run's page in place of the reports and the summary: the
# page of a run with --format=html on the same list (dated by its modification time, in UTC),
# and the directory, an old net_tree.txt in it, stays as it was, file by file.
status=1
args=(--check --format=html)
leftover="bbslist.net"
snapshot() { find . -printf '%P %y %s %m %T@\n' | sort; }
setup() {
  cp "$case_dir/../../../../examples/bbslist.net" .
  touch -d '2001-02-03 04:05:06 UTC' bbslist.net net_tree.txt
  snapshot >"$scratch/before.list"
}
check() {
  mkdir "$scratch/run_with_files" && cp -p bbslist.net "$scratch/run_with_files/" &&
    (cd "$scratch/run_with_files" && "$binary" --format=html >"$scratch/drawn_page") &&
    cmp -s "$scratch/stdout" "$scratch/drawn_page" &&
    grep -qxF '<p class="date">The node list of 2001-02-03 04:05 UTC</p>' "$scratch/stdout" &&
    cmp -s bbslist.net "$case_dir/../../../../examples/bbslist.net" &&
    snapshot | cmp -s - "$scratch/before.list"
}
