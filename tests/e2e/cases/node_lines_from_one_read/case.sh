# The node view shows its lines from the one read of the list that the review checked: the list
# is opened once, whatever the view shows of it (its line in the tree and a duplicate).
status=0
args=(--node=2)
if ! command -v strace >/dev/null; then
  skip_reason="strace is not installed (apt-get install strace): the opens cannot be counted"
elif ! strace -qq -o /dev/null true 2>/dev/null; then
  skip_reason="strace cannot trace processes here"
fi
launcher=(strace -f -qq -e trace=%file -o "$scratch/trace")
# LeakSanitizer cannot work under a tracer; the sanitizers' other checks still run.
run_env=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
check() {
  [ "$(grep -cE '^[0-9]+ +open[a-z0-9]*\(.*"bbslist\.net"' "$scratch/trace")" -eq 1 ]
}
