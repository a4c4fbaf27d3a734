// The layout the program's texts share: node number fields, tree cells and levels, the tree's
// glyphs, the node numbers that fit them, the root and the capacity of the node table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace net_tree {

/// A node number stands in a number field of four positions in reports, keys and tree cells.
inline constexpr int kNodeNumberWidth = 4;
/// The node numbers whose field fits its four positions; others are turned away when read.
inline constexpr std::int16_t kLowestNodeNumber = -999;
inline constexpr std::int16_t kHighestNodeNumber = 9999;

/// A route key field and a tree cell: one lead character (a blank, or a connector glyph) and a
/// node number field.
inline constexpr std::size_t kCellWidth = 1 + kNodeNumberWidth;
/// Routes, keys and tree lines hold at most this many levels; the root is level 1.
inline constexpr std::int16_t kMaxLevel = 20;

/// The node table holds at most this many entries, one per accepted node line, unless the run
/// asks for more.
inline constexpr std::int16_t kDefaultNodeCapacity = 1000;
/// The most a run can ask for: an entry for every node number that fits its field, whose
/// numbers are distinct.
inline constexpr std::int16_t kMaxNodeCapacity = kHighestNodeNumber - kLowestNodeNumber + 1;

/// The root of the network: the one node without a server.
inline constexpr std::int16_t kRootNodeNumber = 1;

/// CP437 bytes of the tree's connectors.
inline constexpr char kHorizontal = '\xC4';  // ─
inline constexpr char kTee = '\xC2';         // ┬
inline constexpr char kCorner = '\xC0';      // └
inline constexpr char kBranch = '\xC3';      // ├
inline constexpr char kVertical = '\xB3';    // │

}  // namespace net_tree
