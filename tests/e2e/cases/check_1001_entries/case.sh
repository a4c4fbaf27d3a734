# A 1001st node line fails the check as it fails a run.
status=9
args=(--check)
leftover="bbslist.net"
setup() { cp "$case_dir/../capacity_1001_entries/bbslist.net" .; }
