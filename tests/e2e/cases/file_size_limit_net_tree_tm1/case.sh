# A file size limit of 1024 bytes (ulimit -f 1): the route keys of a 20-level chain (1090 bytes)
# pass it, while the node dump before them (540 bytes), the tree file and the console do not.
# The keys' write is cut at the limit and the next one fails with EFBIG, error 61, at the close.
status=61
leftover="net_tree.tm1"
launcher=(timeout 10 bash -c 'ulimit -f 1 && exec "$@"' file_size_limit)
# Node k at level k is served by node k - 1: its key holds the fields of 1 to k.
route_keys() {
  for node in $(seq 1 20); do
    for field in $(seq 1 "$node"); do printf ' %4d' "$field"; done
    printf '\r\n'
  done
}
check() { cmp net_tree.tm1 <(route_keys | head -c 1024); }
