status=9
