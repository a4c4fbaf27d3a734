args=(--help)
check() { grep -q "^Usage: net_tree \[-h | --help | --version\]$" "$scratch/stdout" && grep -q bbslist.net "$scratch/stdout"; }
