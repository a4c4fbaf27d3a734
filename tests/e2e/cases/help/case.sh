args=(--help)
check() {
  grep -qx "Usage: net_tree \[-C DIR | --directory=DIR\]... \[--check | --diff=OLD | --node=N\]" \
    "$scratch/stdout" && grep -qx "                \[--format=json|dot|html\] \[--title=TEXT\]" "$scratch/stdout" &&
    grep -qx "                \[--dot-names\] \[--no-listing\]" "$scratch/stdout" &&
    grep -qx "                \[--label=NAME\] \[--encoding=cp437|utf-8\] \[--capacity=N\]" \
      "$scratch/stdout" &&
    grep -qx "                \[--charset=utf-8|cp437|ascii\] \[--color=auto|always|never\]" \
      "$scratch/stdout" && grep -qx "                \[LIST\]" "$scratch/stdout" &&
    grep -qx "   or: net_tree \[-C DIR | --directory=DIR\]... --textconv \[LIST\]" "$scratch/stdout" &&
    grep -q bbslist.net "$scratch/stdout"
}
