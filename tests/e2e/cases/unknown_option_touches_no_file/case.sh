status=2
args=(--bogus)
