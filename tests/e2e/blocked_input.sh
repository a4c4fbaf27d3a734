#!/usr/bin/env bash
# Runs blocked_input.py, which needs python3; without it the test is skipped.
#   tests/e2e/blocked_input.sh NET_TREE SAMPLE_LIST
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
exec python3 "$(dirname "$0")/blocked_input.py" "$@"
