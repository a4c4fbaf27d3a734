# Standard output is a pipe whose reader is gone. The console's first write, once 64 KiB of it
# have gathered in the middle of the tree, fails with EPIPE: error 57, not the end of the
# process by SIGPIPE. The tree file keeps what was written before it.
source "$case_dir/../../spine_tree.sh"
status=57
leftover="net_tree.txt"
# A FIFO opened for reading and writing lets standard output be opened on it without waiting;
# closing that one reader then leaves the pipe without any.
launcher=(timeout 10 bash -c 'mkfifo "$1/pipe" && exec 3<>"$1/pipe" >"$1/pipe" 3<&- && shift && exec "$@"'
  closed_pipe "$scratch")
check() { holds_start_of_spine_tree_file; }
