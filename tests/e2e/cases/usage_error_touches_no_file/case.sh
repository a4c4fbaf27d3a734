status=2
args=(otherlist.net)
