#!/usr/bin/env bash
# The fish completion, installed where a package puts it (share/fish/vendor_completions.d, here
# found through XDG_DATA_DIRS) and loaded by fish itself, which loads a command's completion only
# once the command is on PATH: what `complete -C` offers for each row of the table below, in a
# directory with three directories and a file. Every long option of --help's usage lines must
# be offered, and after --format the formats of its usage line. Skipped without fish.
#
#   tests/completion_fish.sh COMPLETION_FILE NET_TREE
set -u
completion=$1
binary=$2
if ! command -v fish >/dev/null; then
  echo "skipped: fish is not installed (apt-get install fish)"
  exit 77
fi
source "$(dirname "$0")/e2e/harness.sh"

mkdir -p "$scratch/share/fish/vendor_completions.d" "$scratch/bin" "$scratch/run/alpha/archive" \
  "$scratch/run/beta" "$scratch/run/my dir"
touch "$scratch/run/gamma" "$scratch/run/alpha/old.net" "$scratch/run/alpha/archive/2024.net" \
  "$scratch/run/beta/new.net" "$scratch/run/my dir/x.net"
cp "$completion" "$scratch/share/fish/vendor_completions.d/net_tree.fish"
ln -s "$(realpath "$binary")" "$scratch/bin/net_tree"

# offered LINE...: for each line, what fish offers to complete it, sorted, blank-separated, one
# line each; in the run directory, with a home, configuration and data of the scratch's own.
offered() {
  (cd "$scratch/run" && printf '%s\n' "$@" |
    HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_DIRS=$scratch/share \
      PATH=$scratch/bin:$PATH LC_ALL=C timeout 60 fish -c '
        while read -l line
          set -l words (complete -C $line | string replace -r -- "\t.*" "" | sort)
          echo (string join " " -- $words)
        end')
}

# What is offered (sorted; the word being completed whole, directories with their "/") | the
# line before the cursor.
rows=(
  "--format|net_tree --fo"
  "--check|net_tree -C alpha --che"
  "--format=dot --format=html --format=json|net_tree --format="
  "alpha/ beta/ my dir/|net_tree -C "
  "|net_tree gam"
  "--diff=- --diff=alpha/ --diff=beta/ --diff=gamma --diff=my dir/|net_tree --diff="
  # A relative OLD is opened in the directory the -C options before it lead to, an absolute
  # one as it is.
  "--diff=- --diff=archive/ --diff=old.net|net_tree -C alpha --diff="
  "- archive/ old.net|net_tree -C alpha --diff "
  "--diff=old.net|net_tree --directory=alpha --diff=o"
  "--diff=archive/2024.net|net_tree -C alpha --diff=archive/"
  "--diff=- --diff=2024.net|net_tree -Calpha --directory archive --diff="
  "--diff=- --diff=new.net|net_tree -C alpha -C $scratch/run/beta/ --diff="
  "--diff=- --diff=x.net|net_tree -C 'my dir' --diff="
  "--diff=$scratch/run/gamma|net_tree -C alpha --diff=$scratch/run/g"
  # The reviews exclude each other: after one, none of them is offered, whatever came between.
  "--capacity --charset --color --directory --dot-names --encoding --format --help --label --no-listing --title --version|net_tree --check --"
  "|net_tree --check --format=json --che"
  "|net_tree --diff=old -C alpha --node"
  "--directory|net_tree --node 5 --di"
  "--check|net_tree -C --check --che"
)
mapfile -t answers < <(offered "${rows[@]#*|}")
for i in "${!rows[@]}"; do
  row=${rows[i]#*|}
  [ "${answers[i]-<none>}" == "${rows[i]%%|*}" ] ||
    fail "offers [${answers[i]-<none>}], expected [${rows[i]%%|*}]"
done

row=""
help=$("$binary" --help) || fail "--help failed"
after_dash=" $(offered 'net_tree -') "
for option in $(sed -n '1,/^$/p' <<<"$help" | grep -o -- '--[a-z][a-z-]*' | sort -u) -h -C; do
  [[ "$after_dash" == *" $option "* ]] || fail "'$option' of --help is not offered after '-'"
done
formats=$(sed -n '1,/^$/s/.*--format=\([a-z|]\+\).*/\1/p' <<<"$help" | tr '|' '\n' | sort |
  sed 's/^/--format=/' | paste -sd ' ')
[ -n "$formats" ] || fail "no formats in the usage line of --help"
[ "$(offered 'net_tree --format=')" == "$formats" ] ||
  fail "--format= offers [$(offered 'net_tree --format=')], the usage line names [$formats]"
exit "$failures"
