# Standard output is /dev/full: the document cannot be written once the run is complete, which
# is a failure (61, disk full); the tree file is whole.
status=61
args=(--format=dot)
launcher=(sh -c 'exec "$@" >/dev/full' sh)
