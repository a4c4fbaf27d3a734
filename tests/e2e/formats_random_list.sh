#!/usr/bin/env bash
# Runs formats_random_list.py, which needs python3; without it the test is skipped.
#   tests/e2e/formats_random_list.sh NET_TREE json|dot
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
exec python3 "$(dirname "$0")/formats_random_list.py" "$@"
