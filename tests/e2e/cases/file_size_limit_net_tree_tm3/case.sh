# The raw tree lines are never longer than the route keys they come from, so a limit set at the
# start would stop the keys first. Here the sort sorts, then lowers net_tree's own file size
# limit to 1024 bytes (prlimit): the tree lines of the root and its 90 nodes (1080 bytes) pass
# it, and their write fails with EFBIG, error 61, at the close. The sorted keys stay with them.
command -v prlimit >/dev/null || skip_reason="needs prlimit (util-linux) to lower a running process's limit"
status=61
leftover="net_tree.tm3 net_tree.tm2"
setup() {
  mkdir "$scratch/bin"
  cat >"$scratch/bin/sort" <<'SORT'
#!/bin/sh
/usr/bin/sort || exit
# net_tree is the shell's parent, or this script's own when the shell ran it in its place.
pid=$PPID
case $(cat /proc/$pid/comm) in sh | dash | bash) pid=$(cut -d ' ' -f 4 /proc/$pid/stat) ;; esac
exec prlimit --pid "$pid" --fsize=1024
SORT
  chmod +x "$scratch/bin/sort"
}
run_env=(PATH="$scratch/bin:/usr/bin:/bin")
launcher=(timeout 10)
# The root and node 2 on the first line behind horizontal connectors (C4), each further node on
# a line of its own behind an empty cell and a corner (C0).
tree_lines() {
  printf '\xC4   1\xC4   2\r\n'
  for node in $(seq 3 91); do printf '     \xC0%4d\r\n' "$node"; done
}
check() { cmp net_tree.tm3 <(tree_lines | head -c 1024); }
