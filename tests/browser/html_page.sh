#!/usr/bin/env bash
# Runs html_page.py with the system's Python, which Debian's python3-selenium is for, and
# Debian's Chromium and its WebDriver; without them the test is skipped.
#   tests/browser/html_page.sh NET_TREE SOURCE_DIR
python=/usr/bin/python3
chromium=/usr/lib/chromium/chromium
chromedriver=/usr/bin/chromedriver
skip() {
  echo "skipped: $*"
  exit 77
}
[ -x "$python" ] || skip "needs $python (Debian's python3)"
"$python" -c 'import selenium' 2>/dev/null || skip "needs selenium for $python (python3-selenium)"
[ -x "$chromium" ] || skip "needs $chromium (chromium)"
[ -x "$chromedriver" ] || skip "needs $chromedriver (chromium-driver)"
exec "$python" "$(dirname "$0")/html_page.py" "$1" "$2" "$chromium" "$chromedriver"
