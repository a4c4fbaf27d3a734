# A route deeper than 20 levels fails the check where it fails a run, in the route keys,
# though the check writes none.
status=9
args=(--check)
leftover="bbslist.net"
setup() { cp "$case_dir/../chain_21_levels/bbslist.net" .; }
