# A capacity below the default is a usage error: nothing is read or written.
status=2
args=(--capacity=999)
