# The start of a test script, sourced by it:
# - `scratch`, a directory of its own, removed at exit even where a case took away the rights
#   to enter or change parts of it;
# - `started`, the processes the script starts in the background: end_started kills and reaps
#   them, as the exit does before the scratch directory goes. A script with more to undo sets a trap of its own
#   that ends with end_started_and_remove_scratch;
# - `wrapper`, the command that runs net_tree (NET_TREE_E2E_WRAPPER, such as valgrind), empty
#   when there is none; its first word by its full path, since a case may run with a PATH of
#   its own;
# - fail, which says what went wrong, after the row of the script's table in `row` when there
#   is one, and counts it in `failures`.
scratch=$(mktemp -d)
started=()
end_started() {
  local pid
  for pid in "${started[@]}"; do kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  started=()
}
end_started_and_remove_scratch() {
  end_started
  chmod -R u+rwx "$scratch" 2>/dev/null
  rm -rf "$scratch"
}
trap end_started_and_remove_scratch EXIT

read -r -a wrapper <<<"${NET_TREE_E2E_WRAPPER:-}"
[ "${#wrapper[@]}" -gt 0 ] && wrapper[0]=$(command -v "${wrapper[0]}")

failures=0
row=""
fail() {
  echo "FAIL: ${row:+$row: }$*"
  failures=$((failures + 1))
}
