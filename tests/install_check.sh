#!/usr/bin/env bash
# Installs the build into a temporary staging directory, checks that the manual page, the
# documents and the shell completions are where a distribution puts them, and runs the
# installed binary on the sample list.
#
#   tests/install_check.sh BUILD_DIR NODE_LIST FILE...     (FILE: a path the prefix must hold)
set -u
build_dir=$1
sample=$2
installed=("${@:3}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
# Staged as a package build does it; a DESTDIR of the caller's environment must not move it.
DESTDIR=$scratch/staging cmake --install "$build_dir" --prefix /usr/local >"$scratch/install.log" ||
  fail "cmake --install: $(cat "$scratch/install.log")"
prefix=$scratch/staging/usr/local
[ -x "$prefix/bin/net_tree" ] || fail "no bin/net_tree in the prefix"
for file in "${installed[@]}"; do
  [ -f "$prefix/$file" ] || fail "no $file in the prefix"
done
mkdir "$scratch/run"
cp "$sample" "$scratch/run/bbslist.net"
(cd "$scratch/run" && env -u COLUMNS "$prefix/bin/net_tree" >"$scratch/console" 2>&1) ||
  fail "the installed net_tree failed: $(tail -n 3 "$scratch/console")"
[ "$(ls -A "$scratch/run" | sort | tr '\n' ' ')" == "bbslist.net net_tree.txt " ] ||
  fail "files left: $(ls -A "$scratch/run")"
grep -q $'^\xc4   1' "$scratch/run/net_tree.txt" || fail "net_tree.txt holds no tree rooted at node 1"
