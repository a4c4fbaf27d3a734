# A plain net_tree.txt is replaced by a new file, which keeps the old one's mode.
setup() {
  chmod 604 net_tree.txt
  stat -c %i net_tree.txt >"$scratch/inode"
}
check() {
  [ "$(stat -c %a net_tree.txt)" = 604 ] && [ "$(stat -c %i net_tree.txt)" != "$(cat "$scratch/inode")" ]
}
