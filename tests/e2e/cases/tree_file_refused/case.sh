status=75
leftover="net_tree.txt"
setup() { mkdir net_tree.txt; }
