# The error line's four items are console pieces: at 20 columns " at Address " moves to the
# next row whole.
status=53
run_env=(COLUMNS=20)
