#!/usr/bin/env bash
# The program's version can move on without changing a byte of what it writes: a copy of the
# source whose project() names another version is built with a preset's build of everything,
# --version must name that version, and every test of the preset must pass on it unchanged.
# Only the end-to-end case of --version's own text is left out, which names the version, and
# the browser test, which the ci presets leave out too.
#
#   tests/other_version.sh [VERSION [PRESET]]     (default 6.1 and ci-gcc-release; from anywhere)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
version=${1:-6.1}
preset=${2:-ci-gcc-release}
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

(cd "$source_dir" && tar --exclude=./build --exclude=./.git -cf - .) | tar -xf - -C "$copy"
sed -i "s/^project(net_tree VERSION [0-9.]* /project(net_tree VERSION $version /" "$copy/CMakeLists.txt"
grep -q "^project(net_tree VERSION $version " "$copy/CMakeLists.txt" ||
  { echo "FAIL: no project(net_tree VERSION ...) line to change"; exit 1; }
# The manual page names the version it documents, as a new release's page does.
sed -i "s/^\(\.TH NET_TREE 1 \"[^\"]*\" \"net_tree\) [0-9.]*\"/\1 $version\"/" "$copy/doc/net_tree.1"

cd "$copy"
cmake --preset "$preset" >"$copy/configure.log" || { cat "$copy/configure.log"; exit 1; }
cmake --build --preset "$preset"
first_line=$("$copy/build/$preset/net_tree" --version | head -n 1)
[ "$first_line" == "net_tree $version" ] ||
  { echo "FAIL: --version of the copy begins [$first_line], not [net_tree $version]"; exit 1; }
ctest --preset "$preset" -E '^(e2e\.version|browser\..*)$'
