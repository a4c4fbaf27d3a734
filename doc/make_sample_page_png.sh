#!/usr/bin/env bash
# Makes doc/sample-page.png, the picture of the sample's page that the README shows: what
# headless Chromium shows of
#   net_tree --format=html
# on examples/bbslist.net, run on a copy of it, so that no net_tree.txt lands in examples/.
# Needs chromium (Debian package chromium).
#
#   doc/make_sample_page_png.sh [NET_TREE]     (NET_TREE: build/release/net_tree by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/release/net_tree}
chromium=${CHROMIUM:-/usr/lib/chromium/chromium}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/run"
cp "$root/examples/bbslist.net" "$scratch/run/"
"$binary" -C "$scratch/run" --format=html >"$scratch/sample.html"
sandbox=()
# Chromium's sandbox cannot start as root.
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
"$chromium" --headless=new "${sandbox[@]}" --disable-gpu --hide-scrollbars \
  --user-data-dir="$scratch/profile" --window-size=1000,1250 \
  --screenshot="$scratch/sample-page.png" "file://$scratch/sample.html" 2>/dev/null
mv "$scratch/sample-page.png" "$root/doc/sample-page.png"
