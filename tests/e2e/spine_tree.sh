# Sourced by the cases that run the spine list of big_tree_into_closed_pipe: a spine of 19 nodes
# with 980 nodes below its last one, a tree file of about 160 KB, whose console output passes
# 64 KiB in the middle of the tree.
spine_list=$(dirname "${BASH_SOURCE[0]}")/cases/big_tree_into_closed_pipe/bbslist.net

# The whole tree file of that list: banner and legend as in every run, the empty line, then the
# tree. Its first line holds the spine, 1 to 19, each behind "─" (C4), and node 20 behind "┬"
# (C2); each further node stands on a line of its own below node 20, behind 19 empty cells of
# eight characters and "├" (C3), the last one behind "└" (C0). Every node is an HST, {H}.
whole_spine_tree_file() {
  head -n 15 "$(dirname "${BASH_SOURCE[0]}")/cases/nine_nodes/expected.txt"
  printf '\r\n'
  for node in $(seq 1 19); do printf '\xC4%4d{H}' "$node"; done
  printf '\xC2  20{H}\r\n'
  local blanks
  blanks=$(printf '%152s' '')
  for node in $(seq 21 998); do printf '%s\xC3%4d{H}\r\n' "$blanks" "$node"; done
  printf '%s\xC0 999{H}\r\n' "$blanks"
}

# True when net_tree.txt holds more than the banner and less than the whole tree file, and just
# that much of it, ending with a line end: what a run stopped in the middle of the tree keeps.
holds_start_of_spine_tree_file() {
  whole_spine_tree_file >"$scratch/whole.txt"
  local size
  size=$(stat -c %s net_tree.txt)
  [ "$size" -gt 1000 ] && [ "$size" -lt "$(stat -c %s "$scratch/whole.txt")" ] &&
    cmp net_tree.txt <(head -c "$size" "$scratch/whole.txt") &&
    [ "$(tail -c 2 net_tree.txt | od -An -tx1 | tr -d ' ')" == 0d0a ]
}
