status=62
