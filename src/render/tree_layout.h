// Where a picture of the tree puts its nodes: the nodes below each node on an arc around it, so
// that a tree of any shape, a thousand nodes below one server or a chain of twenty levels, makes
// a picture about as wide as it is tall.
#pragma once

#include <span>
#include <vector>

#include "tree/tree_model.h"

namespace net_tree {

/// The box of a node, in inches.
struct BoxSize {
  double width = 0;
  double height = 0;
};

/// A point of the picture, in inches, y upwards.
struct PicturePoint {
  double x = 0;
  double y = 0;
};

/// The centre of every node of `tree`, in the order of its nodes(), `boxes` holding each node's
/// box in the same order. The root (a lone node at level 1) stands at (0, 0) with the nodes below
/// it all around it, clockwise from the top in drawing order; the nodes below any other node fan
/// out clockwise on an arc of seven eighths of a turn that faces away from the node above it,
/// as close as they fit. Several nodes at level 1 stand around (0, 0) as the nodes below the
/// root do. Every part of the tree below a node lies in an angle of its own as seen from that
/// node, so that no two boxes overlap (they keep kBoxGap apart) and no edge from a node to a node
/// below it crosses another edge or a box.
std::vector<PicturePoint> LayOutTree(const TreeModel& tree, std::span<const BoxSize> boxes);

/// The least room between two boxes of the picture, in inches.
inline constexpr double kBoxGap = 0.15;

}  // namespace net_tree
