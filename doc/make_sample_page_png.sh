#!/usr/bin/env bash
# Makes doc/sample-page.png and doc/sample-diff-page.png, the pictures of the sample's pages that
# the README shows: what headless Chromium shows of
#   net_tree --format=html --title='Tarrowmesh North'
# on examples/bbslist.net, and of
#   net_tree --diff=old.net --format=html --title='Tarrowmesh North'
# on it against an edit of it that makes every kind of change (node 24 another modem, node 52
# another server, no node 93, node 37 with a server, no line for node 600), each run on a copy
# dated 2027-01-03 11:42 UTC, so that no net_tree.txt lands in examples/ and the pictures change
# only with the pages. Needs chromium (Debian package chromium).
#
#   doc/make_sample_page_png.sh [NET_TREE]     (NET_TREE: build/release/net_tree by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/release/net_tree}
chromium=${CHROMIUM:-/usr/lib/chromium/chromium}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/run"
cd "$scratch/run"
cp "$root/examples/bbslist.net" .
sed -e '/^   93 /d' -e 's/^\(   24 .\{53\}\)1200  /\12400  /' -e 's/^\(   52 .*\)  5\r$/\1  2\r/' \
  -e 's/^\(   37 .*\)    \r$/\1   1\r/' bbslist.net >old.net
touch -d '2027-01-03 11:42 UTC' bbslist.net
"$binary" --format=html --title='Tarrowmesh North' >"$scratch/sample.html"
printf '  600 %-24s%-16s%s %-6s%9s\r\n' 'New Board BBS' Harbourside '02145 551234' V32 '' \
  >"$scratch/new_line"
sed -i "1r $scratch/new_line" bbslist.net
touch -d '2027-01-03 11:42 UTC' bbslist.net
# The diff's status is 1: the lists differ.
"$binary" --diff=old.net --format=html --title='Tarrowmesh North' >"$scratch/diff.html" || true
sandbox=()
# Chromium's sandbox cannot start as root.
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
shoot() {  # shoot PAGE PICTURE WIDTH HEIGHT
  HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache \
    "$chromium" --headless=new "${sandbox[@]}" --disable-gpu --hide-scrollbars \
    --user-data-dir="$scratch/profile" --disk-cache-dir="$scratch/cache" \
    --window-size="$3,$4" --screenshot="$scratch/$2" "file://$scratch/$1" 2>/dev/null
  mv "$scratch/$2" "$root/doc/$2"
}
shoot sample.html sample-page.png 1000 1600
shoot diff.html sample-diff-page.png 1100 1300
