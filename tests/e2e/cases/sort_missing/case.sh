status=73
leftover="net_tree.tm1 net_tree.tm2"
run_env=(PATH=/nonexistent)
