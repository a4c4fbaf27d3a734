// Generated worst-case node lists for the benchmarks: the same text for the same shape, size and
// seed, on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net_tree::bench {

enum class Shape {
  kWide,            // every node directly below node 1
  kDeep,            // a chain down to level 19, every other node at level 20
  kRandom,          // a random tree, no route deeper than 20 levels
  kUnknownServers,  // half a random tree, half chains that lead to servers nobody lists
  kLoop,            // a quarter random tree, half one long loop, a quarter chains into the loop
  kDuplicates,      // half a random tree, half later lines that repeat its node numbers
};

inline constexpr std::array<Shape, 6> kAllShapes = {Shape::kWide,   Shape::kDeep,
                                                    Shape::kRandom, Shape::kUnknownServers,
                                                    Shape::kLoop,   Shape::kDuplicates};

inline constexpr std::uint32_t kDefaultSeed = 1992;
/// The sizes every benchmark and the whole-run comparison use; 1000 is the node table's capacity.
inline constexpr std::array<int, 4> kSizes = {125, 250, 500, 1000};

/// "wide", "deep", "random", "unknown", "loop", "duplicates".
std::string_view ShapeName(Shape shape);
std::optional<Shape> ShapeFromName(std::string_view name);

struct GeneratedNodeList {
  /// The node lines (80 columns, CR LF) and the end marker line "!EOF".
  std::string text;
  /// Entries the node list reader keeps (lines minus duplicates).
  int accepted_entries = 0;
  /// Entries whose route reaches node 1: the nodes of the drawn tree.
  int routed_entries = 0;
  /// The deepest level among the routed entries (node 1 has level 1).
  int deepest_level = 0;
};

/// A node list of `line_count` node lines (at least 20, at most 10999) in the given shape; node
/// numbers are distinct values from 1 to 9999 and, in a list of more than 9000 lines, from -999
/// to 9999 (node 0 only as the last node planned, one that serves no other). The lines stand in
/// a seeded random order. A shape that needs more numbers than that at `line_count` (unknown,
/// whose missing servers take numbers too, above about 10780 lines) is std::invalid_argument.
GeneratedNodeList GenerateNodeList(Shape shape, int line_count, std::uint32_t seed = kDefaultSeed);

}  // namespace net_tree::bench
