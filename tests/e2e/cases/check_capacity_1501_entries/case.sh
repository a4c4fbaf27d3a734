# The check takes the capacity of the option: its 1501st entry fails as the 1001st does without
# it, with the same lines but for the capacity that the reason names.
source "$case_dir/../../capacity_lists.sh"
status=9
args=(--check --capacity=1500)
leftover="bbslist.net"
setup() { wide_list 1501 >bbslist.net; }
check() {
  local default_case=$case_dir/../check_1001_entries
  cmp "$scratch/stdout" <(sed 's/more than 1000 node entries/more than 1500 node entries/' \
    "$default_case/expected.stdout") &&
    cmp "$scratch/stderr" <(sed 's/more than 1000 node entries/more than 1500 node entries/' \
      "$default_case/expected.stderr")
}
