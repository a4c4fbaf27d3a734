status=61
leftover="net_tree.txt"
setup() { ln -s /dev/full net_tree.txt; }
