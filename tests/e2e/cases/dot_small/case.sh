# The drawn tree as a Graphviz digraph, the same tree file as a run without the option.
args=(--format=dot)
