# A FIFO as the tree file with no one to read it: the open fails at once instead of waiting.
status=57
leftover="net_tree.txt"
setup() { mkfifo net_tree.txt; }
launcher=(timeout 10)
