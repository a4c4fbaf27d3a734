# --capacity=10999 takes every node number there is, -999 to 9999, node 0 among them.
source "$case_dir/../../capacity_lists.sh"
args=(--capacity=10999)
leftover="bbslist.net net_tree.txt"
setup() { full_range_list >bbslist.net; }
check() { full_range_tree >"$scratch/expected.txt" && drew_tree_file "$scratch/expected.txt"; }
