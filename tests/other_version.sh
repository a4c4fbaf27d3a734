#!/usr/bin/env bash
# The program's version can move on without changing a byte of what it writes: a copy of the
# source whose project() names another version is built, --version must name that version, and
# the end-to-end cases must pass on it unchanged. Only the case of --version's own text is left
# out, which names the version.
#
#   tests/other_version.sh [VERSION]     (default 6.1; run from anywhere)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
version=${1:-6.1}
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

(cd "$source_dir" && tar --exclude=./build --exclude=./.git -cf - .) | tar -xf - -C "$copy"
sed -i "s/^project(net_tree VERSION [0-9.]* /project(net_tree VERSION $version /" "$copy/CMakeLists.txt"
grep -q "^project(net_tree VERSION $version " "$copy/CMakeLists.txt" ||
  { echo "FAIL: no project(net_tree VERSION ...) line to change"; exit 1; }

cmake -S "$copy" -B "$copy/build" -DCMAKE_BUILD_TYPE=Release >"$copy/configure.log" ||
  { cat "$copy/configure.log"; exit 1; }
cmake --build "$copy/build" --target net_tree
first_line=$("$copy/build/net_tree" --version | head -n 1)
[ "$first_line" == "net_tree $version" ] ||
  { echo "FAIL: --version of the copy begins [$first_line], not [net_tree $version]"; exit 1; }
cd "$copy/build" && ctest --output-on-failure -R '^e2e\.' -E '^e2e\.version$'
