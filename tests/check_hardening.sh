#!/usr/bin/env bash
# The protections a distribution expects of the binary: a position-independent executable (ELF
# type DYN, loaded at a random address), bound at start (BIND_NOW) and with its relocated data
# read-only after start (a GNU_RELRO segment); and linked as the build says, a static PIE
# without a program interpreter or a dynamic program with one.
#
#   tests/check_hardening.sh NET_TREE static-pie|dynamic|relaxed
# "relaxed": the packager's linker flags chose otherwise; nothing to check.
set -u
binary=$1
expected_link=$2
if [ "$expected_link" == relaxed ]; then
  echo "skipped: CMAKE_EXE_LINKER_FLAGS relax PIE, RELRO or BIND_NOW"
  exit 77
fi
if ! command -v readelf >/dev/null; then
  echo "skipped: readelf is not installed (binutils)"
  exit 77
fi
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

header=$(readelf -hW "$binary") || { echo "FAIL: readelf cannot read $binary"; exit 1; }
segments=$(readelf -lW "$binary")
dynamic=$(readelf -dW "$binary")

grep -Eq '^ *Type: +DYN ' <<<"$header" ||
  fail "not a position-independent executable: $(grep -E '^ *Type:' <<<"$header")"
grep -Eq '\(FLAGS\) +.*BIND_NOW|\(FLAGS_1\) +.*NOW' <<<"$dynamic" || fail "no BIND_NOW flag"
grep -Eq '^ *GNU_RELRO ' <<<"$segments" || fail "no GNU_RELRO segment"
case $expected_link in
  static-pie)
    ! grep -q 'program interpreter' <<<"$segments" || fail "has a program interpreter"
    ! grep -q '(NEEDED)' <<<"$dynamic" || fail "needs shared libraries: $(grep '(NEEDED)' <<<"$dynamic")" ;;
  dynamic)
    grep -q 'program interpreter' <<<"$segments" || fail "no program interpreter" ;;
  *)
    fail "unknown link kind '$expected_link'" ;;
esac
exit "$failures"
