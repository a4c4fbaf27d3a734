# The console in ASCII: each connector one ASCII character; net_tree.txt stays CP437.
args=(--charset=ascii)
