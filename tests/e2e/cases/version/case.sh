args=(--version)
