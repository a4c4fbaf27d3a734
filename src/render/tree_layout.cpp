#include "render/tree_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <utility>

namespace net_tree {

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;
// The nodes below a node other than the root leave the eighth of a turn that faces the node
// above it to the edge from there.
constexpr double kFanArc = 1.75 * std::numbers::pi;
// Length of an edge beyond the boxes it joins, room for its arrow.
constexpr double kEdgeRoom = 0.25;

// A node and the part of the tree below it, in a frame of its own: the node at (0, 0), the arc
// of the nodes below it centred on the positive x axis.
struct Part {
  // Position in nodes() and centre of each node.
  std::vector<std::pair<std::size_t, PicturePoint>> places;
  // The convex hull of every node's box, each widened to a disc with half the gap around it.
  std::vector<PicturePoint> hull;
};

// The angles from the lowest to the highest at which a part is seen.
struct Span {
  double low = 0;
  double high = 0;
  double Width() const { return high - low; }
};

double Cross(PicturePoint origin, PicturePoint a, PicturePoint b) {
  return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

// The convex hull of `points` by the monotone chain, counter-clockwise.
std::vector<PicturePoint> Hull(std::vector<PicturePoint> points) {
  std::sort(points.begin(), points.end(),
            [](PicturePoint a, PicturePoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return points;
  std::vector<PicturePoint> hull(2 * points.size());
  std::size_t size = 0;
  for (const PicturePoint point : points) {
    while (size >= 2 && Cross(hull[size - 2], hull[size - 1], point) <= 0) --size;
    hull[size++] = point;
  }
  const std::size_t lower_size = size + 1;
  for (std::size_t index = points.size() - 1; index-- > 0;) {
    while (size >= lower_size && Cross(hull[size - 2], hull[size - 1], points[index]) <= 0) --size;
    hull[size++] = points[index];
  }
  hull.resize(size - 1);
  return hull;
}

// Half the box's diagonal and half the gap: boxes whose discs do not overlap keep the gap apart
// however the part they stand in is turned.
double DiscRadius(BoxSize box) { return std::hypot(box.width, box.height) / 2 + kBoxGap / 2; }

// The octagon around the disc of `radius` at the origin.
void AddDisc(std::vector<PicturePoint>& outline, double radius) {
  const double corner = radius / std::cos(std::numbers::pi / 8);
  for (int step = 0; step < 8; ++step) {
    const double angle = (2 * step + 1) * std::numbers::pi / 8;
    outline.push_back({corner * std::cos(angle), corner * std::sin(angle)});
  }
}

// The angles at which `part` is seen from `distance` behind its node; every point of its hull
// lies ahead of there, so that they lie between a quarter turn either way.
Span SpanFrom(const Part& part, double distance) {
  Span span{kFullTurn, -kFullTurn};
  for (const PicturePoint point : part.hull) {
    const double angle = std::atan2(point.y, point.x + distance);
    span.low = std::min(span.low, angle);
    span.high = std::max(span.high, angle);
  }
  return span;
}

// The least distance of a part from the node of `radius` above it: beyond that node's disc and
// an edge's room.
double NearestOf(const Part& part, double radius) {
  double nearest = 0;
  for (const PicturePoint point : part.hull) {
    nearest = std::max(nearest, radius - point.x + kEdgeRoom);
  }
  return nearest;
}

// The distance of each part at `reach`, where it may stand so near.
std::vector<double> DistancesAt(const std::vector<double>& nearest, double reach) {
  std::vector<double> distances;
  distances.reserve(nearest.size());
  for (const double least : nearest) distances.push_back(std::max(least, reach));
  return distances;
}

double TotalWidth(const std::vector<Part>& below, const std::vector<double>& distances) {
  double total = 0;
  for (std::size_t index = 0; index < below.size(); ++index) {
    total += SpanFrom(below[index], distances[index]).Width();
  }
  return total;
}

// The distance of each part below a node of `radius`: all at the shortest reach at which, side
// by side, they fit `arc`, or nearer where that is farther than they need. The angles narrow as
// the reach grows.
std::vector<double> FanDistances(double radius, const std::vector<Part>& below, double arc) {
  std::vector<double> nearest;
  nearest.reserve(below.size());
  for (const Part& part : below) nearest.push_back(NearestOf(part, radius));
  const auto fits = [&](double reach) {
    return TotalWidth(below, DistancesAt(nearest, reach)) <= arc;
  };
  double short_reach = 0;
  if (fits(short_reach)) return nearest;
  double long_reach = *std::max_element(nearest.begin(), nearest.end());
  while (!fits(long_reach)) long_reach *= 2;
  for (int step = 0; step < 40; ++step) {
    const double middle = (short_reach + long_reach) / 2;
    (fits(middle) ? long_reach : short_reach) = middle;
  }
  return DistancesAt(nearest, long_reach);
}

PicturePoint Turned(PicturePoint point, double angle) {
  const double cosine = std::cos(angle);
  const double sine = std::sin(angle);
  return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

// The node at `place` (none for the empty centre of several nodes at level 1) with the parts
// `below` it fanned out clockwise over `arc`, centred on its frame's x axis, the room left
// shared out evenly between them.
Part Fan(std::optional<std::size_t> place, double radius, std::vector<Part> below, double arc) {
  Part part;
  std::vector<PicturePoint> outline;
  if (place) {
    part.places.push_back({*place, {}});
    AddDisc(outline, radius);
  }
  if (!below.empty()) {
    const std::vector<double> distances = FanDistances(radius, below, arc);
    std::vector<Span> spans;
    double total = 0;
    for (std::size_t index = 0; index < below.size(); ++index) {
      spans.push_back(SpanFrom(below[index], distances[index]));
      total += spans.back().Width();
    }
    const double room = (arc - total) / static_cast<double>(below.size());
    double edge = arc / 2;
    for (std::size_t index = 0; index < below.size(); ++index) {
      const Part& child = below[index];
      const double angle = edge - room / 2 - spans[index].high;
      edge -= spans[index].Width() + room;
      const auto placed = [&](PicturePoint point) {
        return Turned({point.x + distances[index], point.y}, angle);
      };
      for (const auto& [node, point] : child.places) part.places.push_back({node, placed(point)});
      for (const PicturePoint point : child.hull) outline.push_back(placed(point));
    }
  }
  part.hull = Hull(std::move(outline));
  return part;
}

}  // namespace

std::vector<PicturePoint> LayOutTree(const TreeModel& tree, std::span<const BoxSize> boxes) {
  const std::vector<TreeModelNode>& nodes = tree.nodes();
  const std::vector<std::size_t> top = tree.Below(std::nullopt);
  const bool lone_root = top.size() == 1;
  // Drawing order takes each node before the nodes below it: backwards, they come first.
  std::vector<Part> parts(nodes.size());
  for (std::size_t place = nodes.size(); place-- > 0;) {
    std::vector<Part> below;
    for (const std::size_t child : tree.Below(place)) below.push_back(std::move(parts[child]));
    const bool root = lone_root && place == top.front();
    parts[place] =
        Fan(place, DiscRadius(boxes[place]), std::move(below), root ? kFullTurn : kFanArc);
  }
  Part whole;
  if (lone_root) {
    whole = std::move(parts[top.front()]);
  } else {
    std::vector<Part> tops;
    tops.reserve(top.size());
    for (const std::size_t place : top) tops.push_back(std::move(parts[place]));
    whole = Fan(std::nullopt, 0, std::move(tops), kFullTurn);
  }
  // The frame's arc starts a half turn from its x axis; a quarter turn clockwise starts it at the
  // top.
  std::vector<PicturePoint> centres(nodes.size());
  for (const auto& [index, point] : whole.places) {
    centres[index] = Turned(point, -std::numbers::pi / 2);
  }
  return centres;
}

}  // namespace net_tree
