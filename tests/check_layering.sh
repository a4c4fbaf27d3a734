#!/usr/bin/env bash
# Keeps the folders of src/ in one order of dependency. A file in a folder includes only its own
# folder and folders before it in this order:
#
#   text  platform  nodelist  tree  routes  review  render  driver
#
# and every folder's library links exactly the folders its own sources include (its unit tests
# and test helpers aside), so the CMake target graph is the include graph. The test doubles and
# helpers of platform/testing/ count as platform's, and only tests and other test helpers
# include them: no production source includes a header of a testing/ folder. src/main.cpp, bench/
# and fuzz/ stand above every folder and may use them all. Headers that the build generates
# (the version) stand outside the folders and may be included anywhere.
#
#   tests/check_layering.sh SOURCE_DIR
set -euo pipefail

order=(text platform nodelist tree routes review render driver)
generated=(net_tree_version.h)
src="$1/src"
status=0

rank_of() {
  local i
  for i in "${!order[@]}"; do
    if [ "${order[$i]}" = "$1" ]; then
      echo "$i"
      return
    fi
  done
  echo -1
}

fail() {
  echo "check_layering: $*" >&2
  status=1
}

# The folders that the quoted includes of the given files name, one per line.
included_folders() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"/]*\)\/.*/\1/p' "$@" | sort -u
}

# The words inside "<command>(<target> ...)" in a CMakeLists.txt, commands spanning lines.
cmake_arguments() {
  tr '\n' ' ' <"$1" | sed -n "s/.*$2($3[[:space:]]\([^)]*\)).*/\1/p" | tr -s ' ' '\n'
}

for folder in "${order[@]}"; do
  rank=$(rank_of "$folder")
  for file in "$src/$folder"/*.h "$src/$folder"/*.cpp "$src/$folder"/testing/*.h \
    "$src/$folder"/testing/*.cpp; do
    [ -e "$file" ] || continue
    while IFS=: read -r line path; do
      [[ " ${generated[*]} " == *" $path "* ]] && continue
      included="${path%%/*}"
      [ "$included" = "$path" ] && included=""
      included_rank=$(rank_of "$included")
      if [ "$included_rank" -lt 0 ]; then
        fail "${file#"$src"/}:$line includes \"$path\", which lies in no folder of src/"
      elif [ "$included_rank" -gt "$rank" ]; then
        fail "${file#"$src"/}:$line: $folder includes $included, which stands above it"
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
  done

  # The library's own sources and the headers beside them use no test double or helper; the
  # sources of the folder's own test helper library (<folder>_testing) may.
  helpers=" $(cmake_arguments "$src/$folder/CMakeLists.txt" add_library "${folder}_testing" | tr '\n' ' ') "
  for file in "$src/$folder"/*.h "$src/$folder"/*.cpp; do
    [ -e "$file" ] || continue
    base=$(basename "$file")
    case $file in *_test.cpp | */test_*) continue ;; esac
    [[ "$helpers" == *" ${base%.h}.cpp "* || "$helpers" == *" $base "* ]] && continue
    if grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/testing/' "$file"; then
      fail "${file#"$src"/} is production code and includes a test double or helper"
    fi
  done

  # The library's own sources and the headers beside them.
  cmake_file="$src/$folder/CMakeLists.txt"
  sources=()
  for source in $(cmake_arguments "$cmake_file" add_library "$folder"); do
    sources+=("$src/$folder/$source")
    [ -e "$src/$folder/${source%.cpp}.h" ] && sources+=("$src/$folder/${source%.cpp}.h")
  done
  includes=$(included_folders "${sources[@]}" | grep -vx "$folder" || true)
  links=$(cmake_arguments "$cmake_file" target_link_libraries "$folder" |
          grep -xE "$(IFS='|'; echo "${order[*]}")" | sort -u || true)
  if [ "$includes" != "$links" ]; then
    fail "the $folder library links [$(echo $links)] but its sources include [$(echo $includes)]"
  fi
done

exit "$status"
