#include "render/tree_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tree/test_trees.h"

namespace net_tree {
namespace {

// The tree of `server_of` (the position of each node's server, before it; -1 for a node at
// level 1), its nodes in drawing order: each before the nodes below it, those in their order.
TreeModel TreeOfServers(const std::vector<int>& server_of) {
  std::vector<std::vector<int>> below(server_of.size());
  std::vector<int> top;
  for (std::size_t node = 0; node < server_of.size(); ++node) {
    (server_of[node] < 0 ? top : below[static_cast<std::size_t>(server_of[node])])
        .push_back(static_cast<int>(node));
  }
  std::vector<HandNode> hand;
  const auto walk = [&](const auto& self, int node, int above) -> void {
    const int place = static_cast<int>(hand.size());
    hand.push_back({static_cast<std::int16_t>(node + 1), "{H}", above});
    for (const int child : below[static_cast<std::size_t>(node)]) self(self, child, place);
  };
  for (const int node : top) walk(walk, node, -1);
  return TreeOf(hand);
}

// The shapes the benchmarks generate, and small ones of their own.
std::vector<int> Star(int size) {
  std::vector<int> server_of(static_cast<std::size_t>(size), 0);
  server_of[0] = -1;
  return server_of;
}

std::vector<int> Chain(int length) {
  std::vector<int> server_of;
  for (int node = 0; node < length; ++node) server_of.push_back(node - 1);
  return server_of;
}

// A chain of 19 nodes, the rest below its last node.
std::vector<int> ChainAndFan(int size) {
  std::vector<int> server_of = Chain(19);
  while (static_cast<int>(server_of.size()) < size) server_of.push_back(18);
  return server_of;
}

// Each node below a node before it, drawn at random, no route deeper than 20 levels.
std::vector<int> RandomTree(int size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<int> server_of = {-1};
  std::vector<int> level = {1};
  while (static_cast<int>(server_of.size()) < size) {
    const int server = static_cast<int>(random() % server_of.size());
    if (level[static_cast<std::size_t>(server)] >= 20) continue;
    server_of.push_back(server);
    level.push_back(level[static_cast<std::size_t>(server)] + 1);
  }
  return server_of;
}

// Three nodes at level 1, each serving two.
std::vector<int> SeveralTops() { return {-1, 0, 0, -1, 3, 3, -1, 6, 6}; }

std::vector<BoxSize> Boxes(std::size_t count, bool varied) {
  std::vector<BoxSize> boxes;
  for (std::size_t node = 0; node < count; ++node) {
    // With names the boxes are as wide as the listings, up to 54 characters.
    boxes.push_back({varied ? 0.5 + static_cast<double>(node * 7 % 41) / 10 : 0.5, 0.43});
  }
  return boxes;
}

// The distance between two boxes, 0 where they overlap.
double Apart(PicturePoint a, BoxSize box_a, PicturePoint b, BoxSize box_b) {
  const double dx = std::abs(a.x - b.x) - (box_a.width + box_b.width) / 2;
  const double dy = std::abs(a.y - b.y) - (box_a.height + box_b.height) / 2;
  return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
}

double Cross(PicturePoint o, PicturePoint a, PicturePoint b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether the segments cross at a point inside both.
bool Cross(PicturePoint a, PicturePoint b, PicturePoint c, PicturePoint d) {
  return Cross(a, b, c) * Cross(a, b, d) < 0 && Cross(c, d, a) * Cross(c, d, b) < 0;
}

// Whether the segment passes through the inside of the box: the part of it that lies between
// the box's sides, in x and in y, is not empty (Liang-Barsky clipping).
bool Through(PicturePoint a, PicturePoint b, PicturePoint centre, BoxSize box) {
  double enter = 0;
  double leave = 1;
  const auto clip = [&](double start, double change, double low, double high) {
    if (change == 0) return start > low && start < high;
    double first = (low - start) / change;
    double last = (high - start) / change;
    if (first > last) std::swap(first, last);
    enter = std::max(enter, first);
    leave = std::min(leave, last);
    return enter < leave;
  };
  return clip(a.x, b.x - a.x, centre.x - box.width / 2, centre.x + box.width / 2) &&
         clip(a.y, b.y - a.y, centre.y - box.height / 2, centre.y + box.height / 2);
}

struct LayoutCase {
  std::string name;
  std::vector<int> server_of;
  bool varied_boxes = false;
  // Whether the picture keeps within three times as tall as wide, and as wide as tall.
  bool square = true;
};

// Every shape: no two boxes closer than the gap, no edge crossing another or passing through a
// box other than its ends', the root at the centre; the large shapes about as wide as tall.
TEST(LayOutTreeTest, BoxesApartEdgesClearAndLargeShapesSquare) {
  const LayoutCase cases[] = {
      {"star of 1000", Star(1000)},
      {"chain and fan of 1000", ChainAndFan(1000)},
      {"random 1000", RandomTree(1000, 26)},
      {"random 1000, another seed", RandomTree(1000, 7)},
      {"random 300 with names", RandomTree(300, 3), true},
      {"star of 200 with names", Star(200), true},
      {"chain of 20", Chain(20), false, false},
      {"several nodes at level 1", SeveralTops(), false, false},
      {"root alone", Star(1), false, false},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TreeModel tree = TreeOfServers(c.server_of);
    const std::vector<BoxSize> boxes = Boxes(tree.nodes().size(), c.varied_boxes);
    const std::vector<PicturePoint> centres = LayOutTree(tree, boxes);
    ASSERT_EQ(centres.size(), tree.nodes().size());
    if (tree.Below(std::nullopt).size() == 1) {
      EXPECT_EQ(centres[0].x, 0);
      EXPECT_EQ(centres[0].y, 0);
    }
    const std::size_t count = centres.size();
    double closest = 1e9;
    for (std::size_t a = 0; a < count; ++a) {
      for (std::size_t b = a + 1; b < count; ++b) {
        closest = std::min(closest, Apart(centres[a], boxes[a], centres[b], boxes[b]));
      }
    }
    if (count > 1) {
      EXPECT_GE(closest, kBoxGap * 0.999);
    }
    std::vector<std::size_t> with_edge;
    for (std::size_t node = 0; node < count; ++node) {
      if (tree.nodes()[node].above) with_edge.push_back(node);
    }
    int crossings = 0;
    int through_boxes = 0;
    for (const std::size_t a : with_edge) {
      const PicturePoint from = centres[*tree.nodes()[a].above];
      for (const std::size_t b : with_edge) {
        if (b > a && Cross(from, centres[a], centres[*tree.nodes()[b].above], centres[b])) {
          ++crossings;
        }
      }
      for (std::size_t other = 0; other < count; ++other) {
        if (other != a && other != *tree.nodes()[a].above &&
            Through(from, centres[a], centres[other], boxes[other])) {
          ++through_boxes;
        }
      }
    }
    EXPECT_EQ(crossings, 0);
    EXPECT_EQ(through_boxes, 0);
    if (!c.square) continue;
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (std::size_t node = 0; node < count; ++node) {
      left = std::min(left, centres[node].x - boxes[node].width / 2);
      right = std::max(right, centres[node].x + boxes[node].width / 2);
      bottom = std::min(bottom, centres[node].y - boxes[node].height / 2);
      top = std::max(top, centres[node].y + boxes[node].height / 2);
    }
    EXPECT_LE(top - bottom, 3 * (right - left));
    EXPECT_LE(right - left, 3 * (top - bottom));
  }
}

// The nodes below the root go round it clockwise from the top in drawing order; those below
// another node face away from the node above it.
TEST(LayOutTreeTest, ClockwiseFromTheTopAndAwayFromTheServer) {
  const TreeModel tree = TreeOfServers({-1, 0, 0, 0, 0, 1, 1, 1});
  const std::vector<PicturePoint> centres = LayOutTree(tree, Boxes(8, false));
  // Clockwise from the top: the angle from "up" towards "right".
  const auto clockwise = [&](std::size_t node) {
    const double angle = std::atan2(centres[node].x, centres[node].y);
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
  };
  std::vector<double> around;
  for (const std::size_t node : tree.Below(0)) around.push_back(clockwise(node));
  EXPECT_TRUE(std::is_sorted(around.begin(), around.end()));
  // Within seven sixteenths of a turn either way of the direction from the root to their server.
  const double away = std::atan2(centres[1].y, centres[1].x);
  for (const std::size_t node : tree.Below(1)) {
    const double angle =
        std::atan2(centres[node].y - centres[1].y, centres[node].x - centres[1].x) - away;
    EXPECT_LE(std::abs(std::remainder(angle, 2 * std::numbers::pi)), 0.875 * std::numbers::pi);
  }
}

}  // namespace
}  // namespace net_tree
