# At 12 columns " at Address " fills a row of its own exactly, and the location item follows on
# the next row.
status=53
run_env=(COLUMNS=12)
