#include "bench/node_list_generator.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

namespace net_tree::bench {

namespace {

constexpr int kMaxLevel = 20;
constexpr int kLowestNodeNumber = 2;  // node 1 is the root, given out by hand
constexpr int kHighestNodeNumber = 9999;
// Longer lists take the numbers -999 to 0 as well, so that every list up to this length stays
// as it was when they were all the generator gave.
constexpr int kMaxLinesOfPositiveNumbers = 9000;
constexpr int kLowestNegativeNumber = -999;
constexpr int kMinLines = kMaxLevel;
constexpr int kMaxLines = 10999;  // every number that four columns hold
constexpr std::size_t kLineWidth = 80;

// Indexed by the value of Shape, so the order must match the enumerators.
constexpr std::array<std::string_view, 6> kShapeNames = {"wide",    "deep", "random",
                                                         "unknown", "loop", "duplicates"};
constexpr std::array<std::string_view, 10> kModemKeywords = {
    "HST/DS", "USR/DS", "HST", "V32", "CmpCom", "2400", "1200", "9600", "V32b", "ZyXEL"};
constexpr std::array<std::string_view, 12> kNameStarts = {
    "Harbour",   "Northern", "Silver", "Midnight",   "Old Mill", "Castle",
    "Riverside", "Quantum",  "Amber",  "Lighthouse", "Granite",  "Willow"};
// The longest name, "Lighthouse Exchange BBS", has 23 characters and ends in column 29, short of
// the town in column 32. Longer entries here or in the other tables must still fit their columns.
constexpr std::array<std::string_view, 10> kNameEnds = {
    "Light", "Exchange", "Gate", "Station", "Depot", "Forum", "Haven", "Board", "Link", "Archive"};
constexpr std::array<std::string_view, 12> kTowns = {
    "Aldermoor", "Brackwell", "Cresthaven", "Dunmere",     "Eastbrook", "Fallowfield",
    "Glenrow",   "Hartwick",  "Ironbridge", "Kestrel Bay", "Lowmarsh",  "Marbury"};
constexpr std::array<std::string_view, 6> kFlags = {"XA,CM", "MO", "XA", "CM,MN", "", "XB"};

// mt19937's output sequence is fixed by the standard; the distributions are not, so the
// generator maps raw numbers itself and gives the same lists everywhere.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}

  /// A number from 0 to bound - 1.
  std::size_t Below(std::size_t bound) { return engine_() % bound; }

  // Goes from the back, swapping each item with one at or before it: three items draw Below(3),
  // then Below(2). Empty and single-item lists draw nothing.
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
  }

  template <typename T, std::size_t kCount>
  std::string_view Pick(const std::array<T, kCount>& choices) {
    return choices[Below(kCount)];
  }

 private:
  std::mt19937 engine_;
};

// Only number and server reach the text; depth serves the planning, to limit chains and find the
// deepest level.
struct PlannedNode {
  int number = 0;
  int server = 0;
  /// Nodes from the top of its tree down to it; the root of a valid tree has depth 1.
  int depth = 0;
};

/// Distinct node numbers from 2 to 9999 in seeded random order; with `negatives_too`, the
/// numbers -999 to -1 shuffled among them, and 0 last of all.
class NumberPool {
 public:
  NumberPool(Random& random, bool negatives_too) {
    for (int number = kLowestNodeNumber; number <= kHighestNodeNumber; ++number) {
      numbers_.push_back(number);
    }
    if (negatives_too) {
      for (int number = kLowestNegativeNumber; number < 0; ++number) numbers_.push_back(number);
    }
    random.Shuffle(numbers_);
    // Node 0 can serve no one (server 0 is none), so it is taken after every other number: as
    // the last node a plan adds, which serves no one.
    if (negatives_too) numbers_.insert(numbers_.begin(), 0);
  }

  int Take() {
    if (numbers_.empty()) {
      throw std::invalid_argument("the shape needs more node numbers than -999 to 9999 hold");
    }
    const int number = numbers_.back();
    numbers_.pop_back();
    return number;
  }

 private:
  std::vector<int> numbers_;
};

// The two figures cover only the tree below node 1, so planners take them before adding lines that
// have no route.
struct Plan {
  std::vector<PlannedNode> lines;
  int routed_entries = 0;
  int deepest_level = 0;
};

int DeepestOf(const std::vector<PlannedNode>& nodes) {
  int deepest = 0;
  for (const PlannedNode& node : nodes) deepest = std::max(deepest, node.depth);
  return deepest;
}

/// Adds `count` nodes to `nodes`, each below a random node from index `first` on that still has
/// room below it, so that no chain grows deeper than the maximum level.
void GrowRandomly(std::vector<PlannedNode>& nodes, std::size_t first, int count,
                  NumberPool& numbers, Random& random) {
  for (int added = 0; added < count; ++added) {
    const std::size_t choices = nodes.size() - first;
    // Nodes added earlier in this call are candidates too. The redraw below ends because callers
    // start with nodes of depth 1, which always have room.
    const PlannedNode* server = &nodes[first + random.Below(choices)];
    while (server->depth >= kMaxLevel) server = &nodes[first + random.Below(choices)];
    // The new node is complete before push_back can move the vector's storage, and server is
    // chosen afresh in the next round.
    nodes.push_back({numbers.Take(), server->number, server->depth + 1});
  }
}

// Node 1 counts towards size, which must therefore be at least 1.
std::vector<PlannedNode> RandomTree(int size, NumberPool& numbers, Random& random) {
  std::vector<PlannedNode> tree = {{1, 0, 1}};
  GrowRandomly(tree, 0, size - 1, numbers, random);
  return tree;
}

Plan PlanWide(int line_count, NumberPool& numbers) {
  Plan plan;
  plan.lines.push_back({1, 0, 1});
  for (int i = 1; i < line_count; ++i) plan.lines.push_back({numbers.Take(), 1, 2});
  plan.routed_entries = line_count;
  plan.deepest_level = line_count > 1 ? 2 : 1;
  return plan;
}

Plan PlanDeep(int line_count, NumberPool& numbers) {
  Plan plan;
  plan.lines.push_back({1, 0, 1});
  // Stops at depth 19, after 19 lines; with 125 lines the other 106 all go to level 20 below the
  // last of them.
  while (plan.lines.back().depth < kMaxLevel - 1) {
    const PlannedNode& above = plan.lines.back();
    plan.lines.push_back({numbers.Take(), above.number, above.depth + 1});
  }
  const int last_of_chain = plan.lines.back().number;
  while (static_cast<int>(plan.lines.size()) < line_count) {
    plan.lines.push_back({numbers.Take(), last_of_chain, kMaxLevel});
  }
  plan.routed_entries = line_count;
  plan.deepest_level = kMaxLevel;
  return plan;
}

Plan PlanRandom(int line_count, NumberPool& numbers, Random& random) {
  Plan plan;
  plan.lines = RandomTree(line_count, numbers, random);
  plan.routed_entries = line_count;
  plan.deepest_level = DeepestOf(plan.lines);
  return plan;
}

Plan PlanUnknownServers(int line_count, NumberPool& numbers, Random& random) {
  const int valid = (line_count + 1) / 2;
  const int broken = line_count - valid;
  Plan plan;
  plan.lines = RandomTree(valid, numbers, random);
  plan.routed_entries = valid;
  plan.deepest_level = DeepestOf(plan.lines);
  // The missing servers head the broken chains but never get a line of their own.
  std::vector<PlannedNode> forest;
  // 125 lines give 63 valid and 62 broken ones with 62 / 25 = 2 missing servers; 20 lines give 10
  // / 25 = 0, raised to 1 so that the forest has a root.
  const int missing_servers = std::max(1, broken / 25);
  for (int i = 0; i < missing_servers; ++i) forest.push_back({numbers.Take(), 0, 1});
  GrowRandomly(forest, 0, broken, numbers, random);
  // Skips the missing servers at the front of the forest. Their numbers came out of the pool, so
  // no listed node can have them.
  plan.lines.insert(plan.lines.end(), forest.begin() + missing_servers, forest.end());
  return plan;
}

Plan PlanLoop(int line_count, NumberPool& numbers, Random& random) {
  // 125 lines split into 31 for the tree, 62 for the loop and 32 for the chains, which take the
  // rounding.
  const int valid = line_count / 4;
  const int loop_length = line_count / 2;
  const int chained = line_count - valid - loop_length;
  Plan plan;
  plan.lines = RandomTree(valid, numbers, random);
  plan.routed_entries = valid;
  plan.deepest_level = DeepestOf(plan.lines);
  std::vector<PlannedNode> loop;
  // All numbers are drawn before linking, as each node names the next as its server and the last
  // names the first. Depth 1 lets chains of up to 19 nodes hang below a loop node.
  for (int i = 0; i < loop_length; ++i) loop.push_back({numbers.Take(), 0, 1});
  for (int i = 0; i < loop_length; ++i) {
    loop[static_cast<std::size_t>(i)].server =
        loop[static_cast<std::size_t>((i + 1) % loop_length)].number;
  }
  GrowRandomly(loop, 0, chained, numbers, random);
  plan.lines.insert(plan.lines.end(), loop.begin(), loop.end());
  return plan;
}

/// Each repeated line stands somewhere after the first line of its node, which stays.
Plan PlanDuplicates(int line_count, NumberPool& numbers, Random& random) {
  const int unique = line_count / 2;
  Plan plan;
  plan.lines = RandomTree(unique, numbers, random);
  plan.routed_entries = unique;
  plan.deepest_level = DeepestOf(plan.lines);
  // Shuffled here, before the repeats go in, because GenerateNodeList leaves this shape's order
  // alone.
  random.Shuffle(plan.lines);
  // A copy, since plan.lines grows in the loop; repeats are thus drawn evenly from the tree's
  // nodes.
  const std::vector<PlannedNode> originals = plan.lines;
  for (int i = unique; i < line_count; ++i) {
    const PlannedNode& original = originals[random.Below(originals.size())];
    // May be the same node as original, in which case the repeated line names itself as server.
    const PlannedNode& other = originals[random.Below(originals.size())];
    const auto first =
        std::find_if(plan.lines.begin(), plan.lines.end(),
                     [&](const PlannedNode& n) { return n.number == original.number; });
    const auto after_first = static_cast<std::size_t>(first - plan.lines.begin()) + 1;
    // With the first line at index 4 of 10, after_first is 5 and place is 5 to 10, where 10
    // appends at the end.
    const std::size_t place = after_first + random.Below(plan.lines.size() - after_first + 1);
    plan.lines.insert(plan.lines.begin() + static_cast<std::ptrdiff_t>(place),
                      {original.number, other.number, 0});
  }
  return plan;
}

Plan MakePlan(Shape shape, int line_count, NumberPool& numbers, Random& random) {
  switch (shape) {
    case Shape::kWide:
      return PlanWide(line_count, numbers);
    case Shape::kDeep:
      return PlanDeep(line_count, numbers);
    case Shape::kRandom:
      return PlanRandom(line_count, numbers, random);
    case Shape::kUnknownServers:
      return PlanUnknownServers(line_count, numbers, random);
    case Shape::kLoop:
      return PlanLoop(line_count, numbers, random);
    case Shape::kDuplicates:
      return PlanDuplicates(line_count, numbers, random);
  }
  throw std::invalid_argument("unknown shape");
}

// Sorts first because std::unique drops only neighbouring equals; 125 lines of the duplicates
// shape give 62.
int CountDistinctNumbers(const std::vector<PlannedNode>& lines) {
  std::vector<int> numbers;
  for (const PlannedNode& line : lines) numbers.push_back(line.number);
  std::sort(numbers.begin(), numbers.end());
  return static_cast<int>(std::unique(numbers.begin(), numbers.end()) - numbers.begin());
}

// Columns count from 1. Overwrites as many characters as text has, so the line keeps its width as
// long as text ends within it.
void Place(std::string& line, std::size_t column, std::string_view text) {
  line.replace(column - 1, text.size(), text);
}

std::string RightAligned(int number) {
  char field[12];
  std::snprintf(field, sizeof field, "%4d", number);
  return field;
}

/// Node number in columns 2-5, modem keyword in 60-65, server in 71-74; name, town, phone and
/// flags in the free columns, as a real list has them.
std::string NodeLine(const PlannedNode& node, Random& random) {
  std::string line(kLineWidth, ' ');
  Place(line, 2, RightAligned(node.number));
  const std::string name =
      std::string(random.Pick(kNameStarts)) + " " + std::string(random.Pick(kNameEnds)) + " BBS";
  Place(line, 7, name);
  Place(line, 32, random.Pick(kTowns));
  char phone[48];
  std::snprintf(phone, sizeof phone, "(0%03zu) %04zu", random.Below(1000), random.Below(10000));
  Place(line, 48, phone);
  Place(line, 60, random.Pick(kModemKeywords));
  Place(line, 71, RightAligned(node.server));
  Place(line, 76, random.Pick(kFlags));
  return line + "\r\n";
}

}  // namespace

std::string_view ShapeName(Shape shape) { return kShapeNames[static_cast<std::size_t>(shape)]; }

// Matches the whole name and its case, so "Wide" gives nullopt.
std::optional<Shape> ShapeFromName(std::string_view name) {
  for (const Shape shape : kAllShapes) {
    if (ShapeName(shape) == name) return shape;
  }
  return std::nullopt;
}

GeneratedNodeList GenerateNodeList(Shape shape, int line_count, std::uint32_t seed) {
  if (line_count < kMinLines || line_count > kMaxLines) {
    throw std::invalid_argument("a generated node list has 20 to 10999 lines");
  }
  Random random(seed);
  NumberPool numbers(random, line_count > kMaxLinesOfPositiveNumbers);
  Plan plan = MakePlan(shape, line_count, numbers, random);
  // A repeated line must stay behind the first line of its node, so that one is kept.
  if (shape != Shape::kDuplicates) random.Shuffle(plan.lines);
  GeneratedNodeList list;
  for (const PlannedNode& node : plan.lines) list.text += NodeLine(node, random);
  list.text += "!EOF\r\n";
  list.accepted_entries = CountDistinctNumbers(plan.lines);
  list.routed_entries = plan.routed_entries;
  list.deepest_level = plan.deepest_level;
  return list;
}

}  // namespace net_tree::bench
