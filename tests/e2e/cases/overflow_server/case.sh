status=6
