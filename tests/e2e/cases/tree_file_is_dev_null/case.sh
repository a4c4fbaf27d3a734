# The tree file sent to /dev/null through a link: the run is normal and the link stays.
leftover="net_tree.txt"
setup() { ln -s /dev/null net_tree.txt; }
launcher=(timeout 10)
check() { [ "$(readlink net_tree.txt)" == /dev/null ]; }
