#!/usr/bin/env bash
# The error numbers of --help (made from the program's own table) must be the ones the manual
# page's EXIT STATUS and the README's table list, the limits that --help names for error 9 the
# ones they name, the most node lines a review reads the one they name, the manual's SYNOPSIS
# the options of the usage lines that head --help, --version and the manual's title line the
# version of the project, and --version's copyright and licence lines what LICENSE says, the
# README describes every member of the JSON documents;
# and mandoc finds nothing to say about the manual page (skipped, with the reason, where mandoc is
# not installed).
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

# The limits behind error 9 as the program holds them, named by --help, and the same in the
# README's table and the manual, each saying that --capacity raises the first.
limits_line=$(grep -m 1 '^ *9  ' <<<"$help")
capacity=$(sed -n 's/.*more than \([0-9]\+\) node lines.*/\1/p' <<<"$limits_line")
deepest=$(sed -n 's/.*deeper than \([0-9]\+\) levels.*/\1/p' <<<"$limits_line")
raised=$(grep -A 1 '^ *9  ' <<<"$help" | tr -s ' \n' ' ')
if [ -z "$capacity" ] || [ -z "$deepest" ]; then
  fail "--help does not name the limits of error 9: [$limits_line]"
elif [[ "$raised" != *"levels; with --capacity=N, more than N node lines "* ]]; then
  fail "--help's error 9 does not say what --capacity=N makes of it: [$raised]"
else
  limits="ore than $capacity node lines, or a route deeper than $deepest levels"
  grep -q "^| 9 | m$limits; with \`--capacity=N\`, more than N node lines |" \
    "$source_dir/README.md" || fail "README's row for error 9 does not say [m$limits; with...]"
  sed -n '/^M'"$limits"'; with$/,/^node lines\.$/p' "$man_page" | tr '\n' ' ' |
    grep -q '^M.* with \.BI \\-\\-capacity= N , more than \.I N node lines\. $' ||
    fail "the manual does not say [M$limits; with --capacity=N, more than N node lines.]"
fi

# The capacities that --capacity takes, as --help names them: the program takes the first and
# the last of them and refuses the numbers on either side, and the README and the manual name
# the same ones.
capacities=$(grep -A 1 -- '^ *--capacity=N ' <<<"$help" | tr -s ' \n' ' ' |
  sed -n 's/.*a whole number from \([0-9]\+\) to \([0-9]\+\).*/\1 \2/p')
read -r least most <<<"$capacities"
if [ -z "$least" ] || [ -z "$most" ]; then
  fail "--help does not name the capacities of --capacity=N"
else
  for taken in "$least" "$most"; do
    "$binary" --capacity="$taken" --version >/dev/null 2>&1 || fail "--capacity=$taken is refused"
  done
  for refused in $((least - 1)) $((most + 1)); do
    "$binary" --capacity="$refused" --version >/dev/null 2>&1
    [ $? -eq 2 ] || fail "--capacity=$refused is not a usage error"
  done
  grep -q "a whole number from $least to $most" "$source_dir/README.md" ||
    fail "the README does not say [a whole number from $least to $most]"
  grep -q "a whole number from $least to $most" "$man_page" ||
    fail "the manual does not say [a whole number from $least to $most]"
fi

# The most node lines that the reviews and documents read, as the program's own error names it
# for a list far past it, and the same in the README and the manual.
kept_scratch=$(mktemp -d)
head -c 1048576 /dev/zero | tr '\0' '\r' >"$kept_scratch/bbslist.net"
kept_reason=$(cd "$kept_scratch" && "$binary" --check 2>&1 >/dev/null </dev/null)
rm -rf "$kept_scratch"
kept=$(sed -n 's/.*the reviews and documents read at most \([0-9]\+\)$/\1/p' <<<"$kept_reason")
if [ -z "$kept" ]; then
  fail "--check of a list of a million lines does not name its limit: [$kept_reason]"
else
  grep -q "read at most $kept node lines of a list" "$source_dir/README.md" ||
    fail "the README does not say [read at most $kept node lines of a list]"
  grep -q "read at most $kept node lines of a list" "$man_page" ||
    fail "the manual does not say [read at most $kept node lines of a list]"
fi

usage_options=$(sed -n '1,/^$/p' <<<"$help" | grep -o -- '--[a-z][a-z-]*' | sort | tr '\n' ' ')
synopsis_options=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$man_page" | grep -o -- '\\-\\-[a-z]\+\(\\-[a-z]\+\)*' |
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

# Every option that --help lists has its entry in the manual's OPTIONS and its row in the
# README's table of options.
options_listed=$(sed -n 's/^  \(-[a-zA-Z], \|    \)\(--[a-z-]\+\).*/\2/p' <<<"$help" | sort -u)
[ -n "$options_listed" ] || fail "no options found in --help"
man_entries=$(sed -n '/^\.SH OPTIONS/,/^\.SH /{/^\.TP/{n;p}}' "$man_page" | tr -d '\\')
for option in $options_listed; do
  grep -qE -- "(^| )$option(=| |\$)" <<<"$man_entries" ||
    fail "the manual's OPTIONS have no entry for $option"
  grep -qE -- "^\| (\`[^|]*\`, )?\`$option[=\`]" "$source_dir/README.md" ||
    fail "the README's options have no row for $option"
done

version=$("$binary" --version) || fail "--version failed"
[ "$(sed -n 1p <<<"$version")" == "net_tree $project_version" ] ||
  fail "--version begins [$(sed -n 1p <<<"$version")], the project is version $project_version"
# The copyright and licence lines say what LICENSE says.
holder=$(sed -n 's/^Copyright (c) \(.*\)$/\1/p' "$source_dir/LICENSE")
licence=$(sed -n 1p "$source_dir/LICENSE")
[ -n "$holder" ] || fail "LICENSE has no copyright line"
[ "$(sed -n 2p <<<"$version")" == "Copyright (C) $holder." ] ||
  fail "--version's copyright line [$(sed -n 2p <<<"$version")], LICENSE [Copyright (c) $holder]"
[[ "$(sed -n 3p <<<"$version")" == "License MIT: $licence <"*">." ]] ||
  fail "--version's licence line [$(sed -n 3p <<<"$version")], LICENSE [$licence]"
title_line=$(grep -m 1 '^\.TH ' "$man_page")
[[ "$title_line" == *" \"net_tree $project_version\" "* ]] ||
  fail "manual page title line [$title_line] does not name net_tree $project_version"

# Every member of every JSON document is described in the README: the run's, and those of the
# reviews on the sample and an edit of it that makes every kind of change.
if command -v python3 >/dev/null; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  cp "$source_dir/examples/bbslist.net" "$scratch/bbslist.net"
  # The old list: node 24 another modem, node 52 another server, node 93 added, node 37's
  # report resolved, a new report for node 600.
  sed -e '/^   93 /d' -e 's/^\(   24 .\{53\}\)1200  /\12400  /' -e 's/^\(   52 .*\)  5\r$/\1  2\r/' \
    -e 's/^\(   37 .*\)    \r$/\1   1\r/' "$scratch/bbslist.net" >"$scratch/old.net"
  printf '  600 New Board%61s\r\n' "" >"$scratch/new_line"
  sed -i "1r $scratch/new_line" "$scratch/bbslist.net"
  members=$(
    cd "$scratch" || exit 1
    for arguments in "--check" "--diff=old.net" "--node=22" "--node=4242" ""; do
      # shellcheck disable=SC2086
      "$binary" $arguments --format=json
    done | python3 -c '
import json, sys
decoder, text, keys = json.JSONDecoder(), sys.stdin.read(), set()
def walk(value):
    if isinstance(value, dict):
        for key, member in value.items():
            keys.add(key)
            walk(member)
    elif isinstance(value, list):
        for member in value:
            walk(member)
position = 0
while position < len(text.rstrip()):
    document, position = decoder.raw_decode(text, position)
    walk(document)
    while position < len(text) and text[position].isspace():
        position += 1
print("\n".join(sorted(keys)))'
  )
  [ "$(wc -l <<<"$members")" -gt 30 ] || fail "too few document members found: $members"
  for member in $members; do
    grep -qF "\`$member\`" "$source_dir/README.md" ||
      fail "the README does not describe the document member $member"
  done
  changes=$(cd "$scratch" && "$binary" --diff=old.net --format=json | grep -o '"change": "[a-z-]*"' |
    sort -u | wc -l)
  [ "$changes" -eq 6 ] || fail "the edited sample makes $changes kinds of change, not 6"
fi

# The manual page as mandoc's checker reads it: a parsable date, no warning of any kind.
lint_skipped=""
if command -v mandoc >/dev/null; then
  lint=$(mandoc -Tlint "$man_page" 2>&1) || fail "mandoc -Tlint: $lint"
  [ -z "$lint" ] || fail "mandoc -Tlint: $lint"
else
  lint_skipped="mandoc is not installed (apt-get install mandoc): the manual page was not linted"
fi

[ "$failures" -eq 0 ] && [ -n "$lint_skipped" ] && { echo "skipped: $lint_skipped"; exit 77; }
exit "$failures"
