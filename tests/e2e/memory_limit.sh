#!/usr/bin/env bash
# Runs net_tree on the sample under a range of address-space limits (ulimit -v). Near the point
# where the program can no longer load, its table allocation fails (error 7) and, a little above,
# the memory for a text (error 14). Where that point lies depends on the libraries, so the limit is
# swept: every run must end in one of the known ways, and both errors must show up. A fully static
# net_tree loads in far less than the shell that runs the sort, so the sweep starts low.
set -u
binary=$1
sample=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/run"
cd "$scratch/run" || exit 1

seen_7=0
seen_14=0
failures=0
for limit in $(seq 1000 25 9000); do
  rm -f net_tree.*
  cp "$sample" bbslist.net
  # The inner shell waits for net_tree, so that its own notice of an abort goes nowhere.
  bash -c "unset COLUMNS; ulimit -v $limit; '$binary' >'$scratch/stdout' 2>'$scratch/stderr' </dev/null
           echo \$? >'$scratch/status'" 2>/dev/null </dev/null
  status=$(cat "$scratch/status")
  last_line=$(tail -n 1 "$scratch/stdout")
  case $status in
    0) ;;
    7)
      [ "$last_line" == "Error  7  at Address  101 " ] || { echo "limit $limit: 7 with [$last_line]"; failures=$((failures + 1)); }
      seen_7=1 ;;
    14)
      [ "$last_line" == "Error  14  at Address  109 " ] || { echo "limit $limit: 14 with [$last_line]"; failures=$((failures + 1)); }
      seen_14=1 ;;
    73) # starting the shell for the sort step needs memory too, and so does loading it
      grep -q -e "^net_tree: cannot start /bin/sh: out of memory$" \
        -e "^net_tree: sort < net_tree.tm1 > net_tree.tm2: exited with status 127$" \
        -e "^net_tree: sort < net_tree.tm1 > net_tree.tm2: killed by signal 11$" "$scratch/stderr" ||
        { echo "limit $limit: status 73: $(cat "$scratch/stderr")"; failures=$((failures + 1)); } ;;
    127 | 139) # the program could not be loaded at all, or, linked statically, faulted before main
      [ ! -s "$scratch/stdout" ] || { echo "limit $limit: $status after output"; failures=$((failures + 1)); } ;;
    134) # the C++ runtime could not even allocate an exception; nothing was written yet
      [ ! -s "$scratch/stdout" ] || { echo "limit $limit: aborted after output"; failures=$((failures + 1)); } ;;
    *) echo "limit $limit: status $status: $(tail -n 2 "$scratch/stderr")"; failures=$((failures + 1)) ;;
  esac
done
[ "$seen_7" -eq 1 ] || { echo "no limit gave error 7"; failures=$((failures + 1)); }
[ "$seen_14" -eq 1 ] || { echo "no limit gave error 14"; failures=$((failures + 1)); }
exit "$failures"
