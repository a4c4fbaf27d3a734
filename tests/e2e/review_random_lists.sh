#!/usr/bin/env bash
# Runs review_random_lists.py, which needs python3; without it the test is skipped.
#   tests/e2e/review_random_lists.sh NET_TREE
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
exec python3 "$(dirname "$0")/review_random_lists.py" "$@"
