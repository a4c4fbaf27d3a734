status=9
leftover="net_tree.tm1"
check() { cmp -s "$case_dir/expected.tm1" net_tree.tm1; }
