#!/usr/bin/env bash
# Makes doc/sample-network.svg, the picture of the sample list that the README shows: what
#   net_tree --format=dot | dot -Tsvg
# draws of examples/bbslist.net, run on a copy of it, so that no net_tree.txt lands in examples/.
# Needs dot (Debian package graphviz).
#
#   doc/make_sample_svg.sh [NET_TREE]     (NET_TREE: build/release/net_tree by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/release/net_tree}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/run"
cp "$root/examples/bbslist.net" "$scratch/run/"
"$binary" -C "$scratch/run" --format=dot | dot -Tsvg >"$scratch/sample-network.svg"
mv "$scratch/sample-network.svg" "$root/doc/sample-network.svg"
