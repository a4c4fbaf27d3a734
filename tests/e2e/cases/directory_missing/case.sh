# A directory that does not exist: the error line and the reason, before anything else; the
# node list where the program was started is not read, and no file is written there.
status=53
args=(-C nowhere)
