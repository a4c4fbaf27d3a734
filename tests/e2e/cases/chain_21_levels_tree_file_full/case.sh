# A failure while the tree file still gathers its text (the 21st level, before the sort), with
# the tree file on a full device: the error trap cannot write that text as it closes the file,
# and says so on a second line.
status=9
leftover="net_tree.txt net_tree.tm1"
setup() { ln -s /dev/full net_tree.txt; }
check() { cmp -s "$case_dir/expected.tm1" net_tree.tm1; }
