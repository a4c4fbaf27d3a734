status=61
leftover="net_tree.tm1"
setup() { ln -s /dev/full net_tree.tm1; }
