status=73
leftover="net_tree.tm1 net_tree.tm2"
setup() { mkdir "$scratch/bin"; printf '#!/bin/sh\n%s\n' 'exit 3' > "$scratch/bin/sort"; chmod +x "$scratch/bin/sort"; }
run_env=(PATH="$scratch/bin:/usr/bin:/bin")
