# The run as a JSON document: the same tree file as a run without the option, and every node
# line's outcome on standard output.
args=(--format=json)
