# A net_tree.txt that the user may write but not own is written where it is, since a new file
# would be the user's own: owner, mode and file stay, the text is new.
[ "$(id -u)" -eq 0 ] || skip_reason="needs root, to run net_tree as the user nobody"
launcher=(setpriv --reuid=65534 --regid=65534 --clear-groups)
setup() {
  # The build tree may lie where the other user cannot reach it, so run a copy.
  cp "$binary" "$scratch/net_tree" && binary=$scratch/net_tree
  chmod 755 "$scratch"
  chmod 777 .
  chmod 666 net_tree.txt
  stat -c %i net_tree.txt >"$scratch/inode"
}
check() {
  [ "$(stat -c '%u %a %i' net_tree.txt)" = "0 666 $(cat "$scratch/inode")" ]
}
