# Root reads and writes any file, so the run drops to the user nobody, which only root can do.
[ "$(id -u)" -eq 0 ] || skip_reason="needs root, to run net_tree as the user nobody"
status=75
launcher=(setpriv --reuid=65534 --regid=65534 --clear-groups)
setup() {
  # The build tree may lie where the other user cannot reach it, so run a copy.
  cp "$binary" "$scratch/net_tree" && binary=$scratch/net_tree
  chmod 755 "$scratch" .; chmod 000 bbslist.net; }
