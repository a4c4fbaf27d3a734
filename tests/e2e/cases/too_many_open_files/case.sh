status=67
launcher=(bash -c 'ulimit -n 4; exec "$@"' net_tree)
