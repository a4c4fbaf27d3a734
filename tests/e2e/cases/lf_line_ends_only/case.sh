# Without a CR the whole list is one line, the root's, and the end marker is never met.
status=62
