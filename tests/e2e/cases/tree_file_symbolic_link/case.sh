# A net_tree.txt that is a symbolic link stays one: the file it points to, in another directory,
# is written where it is.
setup() {
  mkdir "$scratch/published"
  mv net_tree.txt "$scratch/published/report.txt"
  ln -s "$scratch/published/report.txt" net_tree.txt
  stat -c %i "$scratch/published/report.txt" >"$scratch/inode"
}
check() {
  [ -L net_tree.txt ] && [ "$(stat -c %i "$scratch/published/report.txt")" = "$(cat "$scratch/inode")" ] &&
    [ "$(ls -A "$scratch/published")" = report.txt ]
}
