# --capacity=1500 takes 1500 entries: node 1 and 1499 nodes below it.
source "$case_dir/../../capacity_lists.sh"
args=(--capacity=1500)
leftover="bbslist.net net_tree.txt"
setup() { wide_list 1500 >bbslist.net; }
check() { wide_tree 1500 >"$scratch/expected.txt" && drew_tree_file "$scratch/expected.txt"; }
