# A net_tree.txt with a second name is written where it is, so that both names show the new
# text.
setup() { ln net_tree.txt "$scratch/second_name"; }
check() {
  cmp -s net_tree.txt "$scratch/second_name" &&
    [ "$(stat -c %i net_tree.txt)" = "$(stat -c %i "$scratch/second_name")" ]
}
