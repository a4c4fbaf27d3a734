# A device, even through a link, is not read as the node list: /dev/zero would never end.
status=75
leftover="bbslist.net"
setup() { ln -s /dev/zero bbslist.net; }
launcher=(timeout 10)
