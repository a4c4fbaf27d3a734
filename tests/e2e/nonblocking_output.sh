#!/usr/bin/env bash
# Runs nonblocking_output.py, which needs python3; without it the test is skipped.
#   tests/e2e/nonblocking_output.sh NET_TREE
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
exec python3 "$(dirname "$0")/nonblocking_output.py" "$@"
