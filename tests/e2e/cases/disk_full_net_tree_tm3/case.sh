status=61
leftover="net_tree.tm3 net_tree.tm2"
setup() { ln -s /dev/full net_tree.tm3; }
