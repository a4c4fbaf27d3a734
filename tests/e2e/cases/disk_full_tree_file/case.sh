# The tree file on a full device: what it has gathered, the banner, the legend and the reports,
# is written out before the sort runs, and that write fails, before the tree.
status=61
leftover="net_tree.txt net_tree.tm1"
setup() { ln -s /dev/full net_tree.txt; }
