# The console as CP437 bytes, the same bytes as net_tree.txt shows.
args=(--charset=cp437)
