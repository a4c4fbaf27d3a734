status=75
leftover="bbslist.net"
setup() { mkdir bbslist.net; }
