# A directory the user may not enter: 75 and the reason, before anything else; the node list
# inside stays unread. Root enters any directory, so as root the run drops to the user nobody.
status=75
args=(--format=json -C locked)
leftover="locked"
if [ "$(id -u)" -eq 0 ]; then
  if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    launcher=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    skip_reason="runs as root, and cannot run net_tree as the user nobody"
  fi
fi
setup() {
  if [ "${#launcher[@]}" -gt 0 ]; then
    # The build tree may lie where the other user cannot reach it, so run a copy.
    cp "$binary" "$scratch/net_tree" && binary=$scratch/net_tree
    chmod 755 "$scratch" .
  fi
  mkdir locked && cp "$case_dir/../nine_nodes/bbslist.net" locked/ && chmod 000 locked
}
check() { chmod 755 locked && [ "$(ls -A locked)" = "bbslist.net" ]; }
