# The 1501st entry fails under --capacity=1500 as the 1001st does without it, at the same
# address, with the banner and the legend before it; the reason names the capacity in force.
source "$case_dir/../../capacity_lists.sh"
status=9
args=(--capacity=1500)
leftover="bbslist.net net_tree.txt"
setup() { wide_list 1501 >bbslist.net; }
check() {
  cmp net_tree.txt "$case_dir/../capacity_1001_entries/expected.txt" &&
    cmp "$scratch/stdout" "$case_dir/../capacity_1001_entries/expected.stdout"
}
