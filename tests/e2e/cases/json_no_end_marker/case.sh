# A failed run prints no document: standard output stays empty, and the error line goes to
# standard error before the reason. The tree file holds what a run without the option writes.
status=62
args=(--format=json)
