status=61
leftover="net_tree.tm0"
setup() { ln -s /dev/full net_tree.tm0; }
