# A DIR that is a file is not a directory; the check writes nothing.
status=53
args=(--check -C bbslist.net)
