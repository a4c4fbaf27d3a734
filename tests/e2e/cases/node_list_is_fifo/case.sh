# A FIFO is not read as the node list, and the open does not wait for a writer.
status=75
leftover="bbslist.net"
setup() { mkfifo bbslist.net; }
launcher=(timeout 10)
