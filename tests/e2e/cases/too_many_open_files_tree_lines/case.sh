status=67
leftover="net_tree.tm2"
launcher=(bash -c 'ulimit -n 5; exec "$@"' net_tree)
