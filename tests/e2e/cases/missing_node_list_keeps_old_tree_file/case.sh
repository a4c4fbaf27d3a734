status=53
