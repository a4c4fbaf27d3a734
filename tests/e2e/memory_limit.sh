#!/usr/bin/env bash
# Runs net_tree on the sample under a sweep of address-space limits (ulimit -v) from 1 MiB to
# 16 MiB, in 16 KiB steps up to 4 MiB and 64 KiB steps above. Near the point where the program
# can no longer load, its start-up reserve or its table allocation fails (error 7) and, a little
# above, the memory for a text (error 14). Where those points lie depends on the libraries and on how they are linked, so every run must end in one of
# the known ways: status 0 with the tree of a run without a limit, an error line with its own
# number after a prefix of that run's tree file, or the loader's own failure before any output:
# 127 from the dynamic loader, or the SIGSEGV (139) with which the kernel ends an exec it cannot
# finish mapping (for a dynamic binary only below the size of what the kernel maps itself). An
# abort or any other signal fails the sweep.
set -u
binary=$1
sample=$2
source "$(dirname "$0")/harness.sh"
mkdir "$scratch/run"
cd "$scratch/run" || exit 1

# Runs net_tree in the run directory under the limit $1 (KiB, or "unlimited"); leaves its exit
# status in $status.
run_under_limit() {
  rm -f net_tree.*
  cp "$sample" bbslist.net
  # The inner shell waits for net_tree, so that its own notice of a signal goes nowhere.
  timeout 10 bash -c "unset COLUMNS; ulimit -v $1; '$binary' >'$scratch/stdout' 2>'$scratch/stderr' </dev/null
           echo \$? >'$scratch/status'" 2>/dev/null </dev/null
  status=$(cat "$scratch/status" 2>/dev/null || echo "none (timed out)")
}

run_under_limit unlimited
[ "$status" -eq 0 ] || { echo "the run without a limit gave $status"; exit 1; }
cp net_tree.txt "$scratch/reference.txt"

is_prefix_of_reference() {
  [ ! -e net_tree.txt ] || cmp -s net_tree.txt <(head -c "$(stat -c %s net_tree.txt)" "$scratch/reference.txt")
}

# Without a program interpreter the kernel maps the whole binary itself.
statically_linked=0
readelf -l "$binary" | grep -q "program interpreter" || statically_linked=1

# KiB from the lowest to the highest address of the loaded segments of the ELF file $1.
loaded_span_kib() {
  local type offset address physical file_size memory_size low="" high=0
  while read -r type offset address physical file_size memory_size _; do
    [ "$type" == LOAD ] || continue
    [ -n "$low" ] && [ $((address)) -ge "$low" ] || low=$((address))
    [ $((address + memory_size)) -le "$high" ] || high=$((address + memory_size))
  done < <(readelf -lW "$1")
  echo $(((high - low + 4095) / 4096 * 4))
}
# A dynamic binary is mapped by the kernel too, with its interpreter and the first stack pages:
# below that much (and a margin for the stack) the exec ends in SIGSEGV before anything runs.
kernel_mapped_kib=0
if [ "$statically_linked" -eq 0 ]; then
  interpreter=$(readelf -lW "$binary" | sed -n 's/.*Requesting program interpreter: \(.*\)]$/\1/p')
  kernel_mapped_kib=$(($(loaded_span_kib "$binary") + $(loaded_span_kib "$interpreter") + 256))
fi

seen_7=0
seen_14=0
# Small steps where the loader, the reserve and the tables give out; larger ones above, where
# only the shell of the sort step is left to fail.
for limit in $(seq 1024 16 4096) $(seq 4160 64 16384); do
  row="limit $limit"
  run_under_limit "$limit"
  last_line=$(tail -n 1 "$scratch/stdout")
  case $status in
    0)
      cmp -s net_tree.txt "$scratch/reference.txt" || fail "status 0 with another tree file" ;;
    7)
      [[ "$last_line" =~ ^"Error  7  at Address  "(101|111)" "$ ]] || fail "7 with [$last_line]"
      seen_7=1 ;;
    14)
      [ "$last_line" == "Error  14  at Address  109 " ] || fail "14 with [$last_line]"
      seen_14=1 ;;
    73) # starting the shell for the sort step needs memory too, and so does loading it
      grep -q -e "^net_tree: cannot start /bin/sh: out of memory$" \
        -e "^net_tree: sort < net_tree.tm1 > net_tree.tm2: exited with status 127\(: .*\)\{0,1\}$" \
        -e "^net_tree: sort < net_tree.tm1 > net_tree.tm2: killed by signal 11\(: .*\)\{0,1\}$" "$scratch/stderr" ||
        fail "status 73: $(cat "$scratch/stderr")" ;;
    127) # the program could not be loaded at all
      [ ! -s "$scratch/stdout" ] || fail "127 after output" ;;
    139) # the kernel could not finish loading the static binary: nothing of it ran
      [ "$statically_linked" -eq 1 ] || [ "$limit" -lt "$kernel_mapped_kib" ] || fail "killed by SIGSEGV"
      [ ! -s "$scratch/stdout" ] && [ ! -s "$scratch/stderr" ] && [ ! -e net_tree.txt ] ||
        fail "139 after output" ;;
    *) fail "status $status: $(tail -n 2 "$scratch/stderr")" ;;
  esac
  case $status in
    7 | 14 | 73) is_prefix_of_reference || fail "status $status: net_tree.txt is not what a whole run begins with" ;;
  esac
done
row=""
[ "$seen_7" -eq 1 ] || fail "no limit gave error 7"
[ "$seen_14" -eq 1 ] || fail "no limit gave error 14"
exit "$failures"
