#!/usr/bin/env bash
# The error numbers of --help (made from the program's own table) must be the ones the manual
# page's EXIT STATUS and the README's table list, the manual's SYNOPSIS the options of the usage
# lines that head --help, and --version and the manual's title line the version of the project.
set -u
binary=$1
source_dir=$2
project_version=$3
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

help=$("$binary" --help) || fail "--help failed"
from_help=$(sed -n 's/^ *\([0-9]\+\)  .*/\1/p' <<<"$help" | sort -n | tr '\n' ' ')

man_page=$source_dir/doc/net_tree.1
from_man=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$man_page" | sed -n '/^\.TP/{n;s/^\.B \([0-9]\+\)$/\1/p}' |
  sort -n | tr '\n' ' ')
from_readme=$(sed -n '/^## Error numbers and exit statuses/,/^## /p' "$source_dir/README.md" |
  sed -n 's/^| \([0-9]\+\) |.*/\1/p' | sort -n | tr '\n' ' ')

[ -n "$from_help" ] || fail "no exit statuses found in --help"
[ "$from_man" == "$from_help" ] || fail "manual page lists [$from_man], --help [$from_help]"
[ "$from_readme" == "$from_help" ] || fail "README lists [$from_readme], --help [$from_help]"

usage_options=$(sed -n '1,/^$/p' <<<"$help" | grep -o -- '--[a-z]\+' | sort | tr '\n' ' ')
synopsis_options=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$man_page" | grep -o -- '\\-\\-[a-z]\+' |
  sed 's/\\//g' | sort | tr '\n' ' ')
[ "$synopsis_options" == "$usage_options" ] ||
  fail "SYNOPSIS options [$synopsis_options], --help usage [$usage_options]"

# Every format of the usage line has its option in --help, the manual's OPTIONS and the
# README's table of options.
formats=$(sed -n '1,/^$/s/.*--format=\([a-z|]\+\).*/\1/p' <<<"$help" | tr '|' ' ')
[ -n "$formats" ] || fail "no formats in the usage line of --help"
for format in $formats; do
  grep -q "^      --format=$format " <<<"$help" || fail "--help lists no --format=$format"
  sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$man_page" | grep -qx "\.B \\\\-\\\\-format=$format" ||
    fail "the manual's OPTIONS list no --format=$format"
  grep -q "^| \`--format=$format\` |" "$source_dir/README.md" ||
    fail "the README's options list no --format=$format"
done

version=$("$binary" --version) || fail "--version failed"
[ "$version" == "net_tree $project_version" ] ||
  fail "--version prints [$version], the project is version $project_version"
title_line=$(grep -m 1 '^\.TH ' "$man_page")
[[ "$title_line" == *" \"net_tree $project_version\" "* ]] ||
  fail "manual page title line [$title_line] does not name net_tree $project_version"

exit "$failures"
