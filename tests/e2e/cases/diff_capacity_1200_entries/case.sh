# The diff reads both lists with the capacity of the option: two lists of 1200 entries, the
# same, are no change.
source "$case_dir/../../capacity_lists.sh"
args=(--diff=old.net --capacity=1200)
leftover="bbslist.net old.net"
setup() { wide_list 1200 >bbslist.net && wide_list 1200 >old.net; }
check() { [ ! -s "$scratch/stderr" ]; }
