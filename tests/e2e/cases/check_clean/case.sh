# A list without a fault: the summary alone, exit status 0, and no file written.
args=(--check)
