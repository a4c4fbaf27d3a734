# Started with descriptors 0 and 1 closed: they are taken by /dev/null, read-only, so that the
# node list and the tree file get descriptors of their own. The console's first write, once
# 64 KiB of it have gathered in the middle of the tree, fails with error 57, and the tree file
# holds what was written to it before, with no console text in it.
source "$case_dir/../../spine_tree.sh"
status=57
leftover="bbslist.net net_tree.txt"
setup() { cp "$spine_list" .; }
launcher=(timeout 10 bash -c 'exec "$@" <&- >&-' closed)
check() { holds_start_of_spine_tree_file; }
