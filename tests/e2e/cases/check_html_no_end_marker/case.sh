# A failed check prints no page: standard output stays empty, the error line goes to standard
# error before the reason, and no file is touched.
status=62
args=(--check --format=html)
