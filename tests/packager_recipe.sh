#!/usr/bin/env bash
# The README's packager recipe, run as it is written there, in a copy of the source: the
# distribution's flags from dpkg-buildflags, the Release build, its tests and the staged install;
# "dynamic" adds the options that the README names for a dynamic PIE to its first command. The
# installed program must then have the protections of tests/check_hardening.sh for that link
# (and, dynamic, need the shared C++ library), and where dpkg-buildflags' CPPFLAGS define
# _FORTIFY_SOURCE, net_tree's own libraries must call the checking variants it gives
# (__snprintf_chk, ...).
# A whole Release build and its tests, so it is run by hand, not by ctest.
#
#   tests/packager_recipe.sh static-pie|dynamic
# dpkg-buildflags reads its DEB_*_SET and DEB_*_APPEND variables, e.g.
# DEB_CPPFLAGS_SET='-Wdate-time -D_FORTIFY_SOURCE=3' tests/packager_recipe.sh dynamic
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
link=${1:?static-pie or dynamic}
dynamic_options="-DNET_TREE_STATIC=OFF -DNET_TREE_STATIC_RUNTIME=OFF"
fail() {
  echo "FAIL: $*"
  exit 1
}
for tool in dpkg-buildflags readelf nm; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (dpkg-dev, binutils)"; exit 77; }
done

readme=$source_dir/README.md
recipe=$(sed -n '/^## For packagers/,/^## /p' "$readme" | sed -n '/^```sh$/,/^```$/p' | sed '/^```/d')
[ -n "$recipe" ] || fail "no sh block under the README's 'For packagers'"
case $link in
  static-pie) ;;
  dynamic)
    grep -qF -- "$dynamic_options" "$readme" ||
      fail "the README does not name [$dynamic_options] for a dynamic PIE"
    recipe=$(sed "0,/-DCMAKE_BUILD_TYPE=Release/s//& $dynamic_options/" <<<"$recipe") ;;
  *) fail "unknown link kind '$link'" ;;
esac

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
(cd "$source_dir" && tar --exclude=./build --exclude=./.git -cf - .) | tar -xf - -C "$copy"
echo "The recipe, in $copy:"
echo "$recipe"
(cd "$copy" && bash -euo pipefail -c "$recipe")

installed=$copy/debian/tmp/usr/bin/net_tree
[ -x "$installed" ] || fail "nothing installed at usr/bin/net_tree"
bash "$source_dir/tests/check_hardening.sh" "$installed" "$link"
if [ "$link" == dynamic ]; then
  readelf -dW "$installed" | grep -q '(NEEDED).*\[libstdc++\.so' ||
    fail "does not need the shared C++ library: $(readelf -dW "$installed" | grep '(NEEDED)')"
fi

echo "CMAKE_CXX_FLAGS: $(sed -n 's/^CMAKE_CXX_FLAGS:STRING=//p' "$copy/build/CMakeCache.txt")"
cppflags=$(cd "$copy" && dpkg-buildflags --get CPPFLAGS)
if [[ " $cppflags " == *" -D_FORTIFY_SOURCE="[1-9]* ]]; then
  checked=$(find "$copy/build/src" -name '*.a' -exec nm -u {} + |
    { grep -o '__[a-z_]*_chk\b' || true; } | sort -u | paste -sd ' ')
  [ -n "$checked" ] ||
    fail "CPPFLAGS ask for _FORTIFY_SOURCE, but net_tree's libraries make no checked call"
  echo "Checked calls in net_tree's libraries: $checked"
fi
echo "The recipe builds, passes its tests and installs a hardened $link net_tree."
