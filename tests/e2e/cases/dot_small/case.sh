# The drawn tree as a Graphviz digraph that lays itself out, the same tree file as a run without
# the option. Every box is 0.50 by 0.44 inches (four digits, two lines); a box takes a disc of
# half its diagonal and half the gap, 0.41 inches, so a node below another stands two of them
# and an edge's room of 0.25 inches away, 1.07 inches: node 1 at the centre, 2 (the first,
# clockwise from the top) and 3 each in half of the turn around it, 2 to the right, 3 to the
# left, 20 beyond 2. The legend stands above the tree at its left edge.
args=(--format=dot)
