#!/usr/bin/env bash
# Runs on a file system that shows one mode for every file and directory (exFAT through FUSE,
# on a loop device), with the mount's umask 022 and 000: twice in a row, each run draws the
# fixture's tree and leaves nothing but the node list and the tree file, no directory of its
# own. Needs the superuser, a loop device, FUSE and the exFAT tools; skipped otherwise.
#
#   fixed_mode_file_system.sh BINARY FIXTURE_DIR
set -u
export LC_ALL=C
binary=$(realpath "$1")
fixture=$(realpath "$2")
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: mounting a file system needs the superuser"
  exit 77
fi
for tool in mkfs.exfat mount.exfat-fuse losetup; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
[ -c /dev/fuse ] || { echo "skipped: no /dev/fuse"; exit 77; }
source "$(dirname "$0")/harness.sh"

loop=""
unmount() {
  mountpoint -q "$scratch/mount" 2>/dev/null && umount "$scratch/mount"
  [ -n "$loop" ] && losetup -d "$loop"
  loop=""
}
cleanup() {
  unmount
  end_started_and_remove_scratch
}
trap cleanup EXIT

truncate -s 16M "$scratch/image"
mkfs.exfat "$scratch/image" >/dev/null || { echo "skipped: mkfs.exfat failed"; exit 77; }
mkdir "$scratch/mount"
for mask in 022 000; do
  row="exFAT with umask=$mask"
  loop=$(losetup -f --show "$scratch/image" 2>/dev/null) || { echo "skipped: no loop device"; exit 77; }
  if ! mount.exfat-fuse -o "umask=$mask" "$loop" "$scratch/mount" 2>"$scratch/mount.err"; then
    echo "skipped: the image cannot be mounted: $(cat "$scratch/mount.err")"
    exit 77
  fi
  rm -rf "$scratch/mount/run"
  mkdir "$scratch/mount/run"
  cp "$fixture/bbslist.net" "$scratch/mount/run/"
  for run_number in 1 2; do
    (cd "$scratch/mount/run" && env -u COLUMNS timeout 20 "${wrapper[@]}" "$binary" \
      >"$scratch/stdout" 2>"$scratch/stderr" </dev/null)
    status=$?
    [ "$status" -eq 0 ] || fail "run $run_number: exit status $status: $(cat "$scratch/stderr")"
    cmp -s "$scratch/stdout" "$fixture/expected.stdout" || fail "run $run_number: console differs"
    cmp -s "$scratch/mount/run/net_tree.txt" "$fixture/expected.txt" ||
      fail "run $run_number: net_tree.txt differs"
    left=$(cd "$scratch/mount/run" && ls -A | tr '\n' ' ')
    [ "$left" == "bbslist.net net_tree.txt " ] || fail "run $run_number: files left: $left"
  done
  unmount
done
exit "$failures"
