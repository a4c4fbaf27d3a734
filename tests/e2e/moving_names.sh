#!/usr/bin/env bash
# Names moved while runs go on: two processes swap symbolic links over net_tree.tm0 to
# net_tree.tm3 in a tight loop, one pointing them at a victim file outside the directory, the
# other at a secret of mode 0600, while 100 runs go on, in a directory the group may write too.
# Run as root, they act as the user nobody
# on a directory that user may write (mode 0777), and also try the names in the runs' own
# directories they can see, move such a directory away and put a link in its place, and plant
# a directory of their own under the name of a run's own directory. No file outside the
# directory may be written or read: the victim keeps its bytes, the secret is never copied into
# the directory, and no run ends 0 with a tree that differs from a lone run's.
#
#   moving_names.sh BINARY FIXTURE_DIR
set -u
binary=$(realpath "$1")
fixture=$(realpath "$2")
source "$(dirname "$0")/harness.sh"

run=$scratch/run
mkdir "$run" "$scratch/outside"
cp "$fixture/bbslist.net" "$run/"
echo precious >"$scratch/outside/victim"
echo "SECRET-LINE-0600" >"$scratch/outside/secret"
chmod 0600 "$scratch/outside/secret"

attacker=()
other_user=0
# The swappers move names of the run directory, so others must be able to write it, as the
# group can here: in a directory that only its owner may write the temporary files live under
# their own names, and what the owner's own processes do there is the owner's doing.
chmod 0770 "$run"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  attacker=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  other_user=1
  chmod 0711 "$scratch" "$scratch/outside"
  chmod 0777 "$run"
  chmod 0666 "$scratch/outside/victim"
fi

# swap TARGET: links every temporary name at TARGET, for at most 60 seconds.
swapper_script='
cd "$1" || exit 1
target=$2 other_user=$3 outside=$4
end=$((SECONDS + 60))
names="net_tree.tm0 net_tree.tm1 net_tree.tm2 net_tree.tm3"
[ "$other_user" -eq 1 ] && mkdir .net_tree.Zz9999 2>/dev/null && echo mine >.net_tree.Zz9999/keep
while [ "$SECONDS" -lt "$end" ]; do
  for name in $names; do ln -sfn "$target" "$name" 2>/dev/null; done
  [ "$other_user" -eq 1 ] || continue
  for own in .net_tree.??????; do
    [ "$own" = .net_tree.Zz9999 ] && continue
    [ -d "$own" ] || continue
    for name in $names; do ln -sfn "$target" "$own/$name" 2>/dev/null; done
    mv "$own" "$own.moved" 2>/dev/null && ln -sfn "$outside" "$own" 2>/dev/null
  done
done'
for target in "$scratch/outside/victim" "$scratch/outside/secret"; do
  "${attacker[@]}" bash -c "$swapper_script" swapper "$run" "$target" "$other_user" \
    "$scratch/outside" </dev/null >/dev/null 2>&1 &
  started+=($!)
done

ended_zero=0
others=""
for run_number in $(seq 100); do
  (cd "$run" && env -u COLUMNS timeout 10 "$binary" >"$scratch/stdout" 2>"$scratch/stderr" </dev/null)
  status=$?
  if [ "$status" -ne 0 ]; then
    others="$others $status"
    continue
  fi
  ended_zero=$((ended_zero + 1))
  cmp -s "$scratch/stdout" "$fixture/expected.stdout" || fail "run $run_number: 0 with another console"
  cmp -s "$run/net_tree.txt" "$fixture/expected.txt" || fail "run $run_number: 0 with another tree"
done
end_started

echo "$ended_zero of 100 runs ended 0; other statuses:${others:- none}"
[ "$ended_zero" -gt 0 ] || fail "no run ended 0"
[ "$(cat "$scratch/outside/victim")" == precious ] || fail "the victim was written"
[ "$(stat -c %a "$scratch/outside/secret")" == 600 ] || fail "the secret's mode changed"
if grep -rlaF "SECRET-LINE" "$run" >"$scratch/copies" 2>/dev/null; then
  fail "the secret was copied into the directory: $(tr '\n' ' ' <"$scratch/copies")"
fi
if [ "$other_user" -eq 1 ]; then
  [ "$(cat "$run/.net_tree.Zz9999/keep" 2>/dev/null)" == mine ] ||
    fail "another user's directory of an own directory's name was removed"
fi
[ "$failures" -eq 0 ]
