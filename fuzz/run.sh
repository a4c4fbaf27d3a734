#!/usr/bin/env bash
# Builds the fuzz preset, replays every input in fuzz/regressions/, then fuzzes for N seconds
# (default 30) on a scratch corpus: the seeds of fuzz/corpus/, the node list of every end-to-end
# case and the sample node list, copied, so that the committed files stay as they are.
#
#   fuzz/run.sh [SECONDS] [JOBS]
#
# JOBS (default 1) runs that many fuzzer processes side by side. New corpus entries and any
# crash stay in the scratch directory, whose path is printed at the end; nothing is committed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
jobs="${2:-1}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target net_tree_fuzzer
fuzzer="$PWD/build/fuzz/fuzz/net_tree_fuzzer"

regressions=(fuzz/regressions/*)
if [ -e "${regressions[0]}" ]; then
  echo "Replaying ${#regressions[@]} regression inputs"
  "$fuzzer" "${regressions[@]}"
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/net_tree_fuzz.XXXXXX")"
mkdir -p "$scratch/corpus" "$scratch/artifacts"
cp fuzz/corpus/* "$scratch/corpus/"
for case_list in tests/e2e/cases/*/bbslist.net; do
  case_name="${case_list%/bbslist.net}"
  cp "$case_list" "$scratch/corpus/e2e_${case_name##*/}.net"
done
cp examples/bbslist.net "$scratch/corpus/example.net"

options=(
  -dict="$PWD/fuzz/node_list.dict"
  -max_len=131072
  -timeout=10
  -rss_limit_mb=4096
  -max_total_time="$seconds"
  -artifact_prefix="$scratch/artifacts/"
  -print_final_stats=1
)
status=0
if [ "$jobs" -gt 1 ]; then
  # Each job fuzzes for the whole time; their logs go to fuzz-N.log in the scratch directory.
  (cd "$scratch" && "$fuzzer" "${options[@]}" -jobs="$jobs" -workers="$jobs" corpus) || status=$?
  cat "$scratch"/fuzz-*.log | grep -E '^(==[0-9]+==|net_tree_fuzzer: check failed)' || true
  cat "$scratch"/fuzz-*.log |
    awk '/^stat::number_of_executed_units/ { runs += $2 } END { print "Executions, all jobs:", runs }'
else
  "$fuzzer" "${options[@]}" "$scratch/corpus" || status=$?
fi

echo "Scratch corpus and artifacts: $scratch"
if compgen -G "$scratch/artifacts/*" >/dev/null; then
  echo "Findings (copy real bugs to fuzz/regressions/):"
  ls -l "$scratch/artifacts/"
  exit 1
fi
exit "$status"
