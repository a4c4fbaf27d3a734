args=(--help)
check() {
  grep -qx "Usage: net_tree \[-C DIR | --directory=DIR\]... \[--check | --diff=OLD | --node=N\]" \
    "$scratch/stdout" &&
    grep -qx "                \[--format=json|dot|html\] \[--dot-names\] \[--no-listing\]" "$scratch/stdout" &&
    grep -q bbslist.net "$scratch/stdout"
}
