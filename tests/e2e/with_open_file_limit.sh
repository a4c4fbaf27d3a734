#!/usr/bin/env bash
# with_open_file_limit.sh N COMMAND...: runs COMMAND with only descriptors 0-2 open and at most N
# open files, so that a test knows which open is the first to fail.
limit=$1
shift
for fd_path in /proc/$$/fd/*; do
  fd=${fd_path##*/}
  if [ "$fd" -gt 2 ]; then eval "exec $fd>&-"; fi
done
ulimit -n "$limit"
exec "$@"
