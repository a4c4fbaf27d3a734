# Standard output is /dev/full: the text cannot be written, and that is a failure (61, disk full).
status=61
args=(--help)
launcher=(sh -c 'exec "$@" >/dev/full' sh)
