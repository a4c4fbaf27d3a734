status=75
launcher=(setpriv --reuid=65534 --regid=65534 --clear-groups)
setup() { chmod 755 "$scratch" .; chmod 644 bbslist.net net_tree.txt; }
