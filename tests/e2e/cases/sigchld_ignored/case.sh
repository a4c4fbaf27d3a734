# Started with SIGCHLD ignored, the program still waits for the sort and gets its status.
env --ignore-signal=CHLD true 2>/dev/null || skip_reason="needs env --ignore-signal (coreutils 8.31 or later)"
launcher=(timeout 10 env --ignore-signal=CHLD)
