# The flock command holds the run directory's lock while net_tree runs, as another run would:
# the run stops before it changes any file.
command -v flock >/dev/null || skip_reason="needs the flock command (util-linux)"
status=75
launcher=(timeout 10 flock .)
