# A file size limit of 1024 bytes (ulimit -f 1), which the node dump of 41 entries passes: its
# write is cut at the limit and the next one fails with EFBIG, error 61, at the dump's close. The
# tree file and the console stay below the limit.
status=61
leftover="net_tree.tm0"
launcher=(timeout 10 bash -c 'ulimit -f 1 && exec "$@"' file_size_limit)
# The dump lines by the picture "####    ##    \ \    ####": the root, then nodes 2 to 41 at
# level 2 below it, all HST.
dump_lines() {
  printf '%4d    %2d    %-3s    %4d\r\n' 1 1 '{H}' 0
  for node in $(seq 2 41); do printf '%4d    %2d    %-3s    %4d\r\n' "$node" 2 '{H}' 1; done
}
check() { cmp net_tree.tm0 <(dump_lines | head -c 1024); }
