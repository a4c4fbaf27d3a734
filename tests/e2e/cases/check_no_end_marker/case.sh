# A failure stops the check as it stops a run: the reports so far, then the error line, and
# the reason on standard error; no file is written.
status=62
args=(--check)
leftover="bbslist.net"
setup() { cp "$case_dir/../no_end_marker/bbslist.net" .; }
