// The tree as a Graphviz digraph that lays itself out.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tree/tree_model.h"

namespace net_tree {

/// What a vertex's label shows: the node's number above its modem code, or the number and the
/// code with the node's listing under them.
enum class DotLabels : std::uint8_t { kNumberAndCode, kWithListing };

/// A digraph, in UTF-8 and ended by a line break, that names its own layout: `layout=neato`
/// with every vertex pinned (`pos="x,y!"`, in inches) where LayOutTree puts it, so that `dot
/// -Tsvg` draws a tree of a thousand nodes about as wide as it is tall, with straight edges
/// drawn under the vertices. One vertex "n<number>" per node, a box filled with the colour of
/// its modem code and labelled as `labels` says, with its listing as its tooltip; one edge from
/// each server to each node below it; vertices and edges in drawing order, each node before the
/// nodes below it. `listings` holds the listing of each node in the order of tree.nodes(), or
/// nothing: then no vertex has a tooltip and every label is kNumberAndCode. Above the tree, at
/// its left, the vertex "legend", a table of the modem codes: each code in its colour, its modem
/// type and the number of nodes with it. A tree without nodes is a digraph of the head alone.
/// Every text is escaped for DOT: the quote, the backslash and, since Graphviz reads entities
/// in labels and tooltips, the ampersand.
std::string FormatTreeAsDot(const TreeModel& tree, std::span<const std::string> listings,
                            DotLabels labels);

}  // namespace net_tree
