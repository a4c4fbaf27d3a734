// The tree of a page: nested lists in drawing order whose branches fold as <details>, each
// node with its modem code, its listing and, on the diff page, what changed about it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/html_text.h"
#include "review/list_diff.h"
#include "text/layout.h"
#include "tree/tree_model.h"

namespace net_tree {

/// The most bytes that a listing takes on a page: columns 6-59, each byte at its dearest.
inline constexpr std::size_t kMaxListingPageBytes = 54 * kMaxHtmlBytesPerByte;

/// The most bytes of a route's text: a hop of six characters and an arrow per level.
inline constexpr std::size_t kMaxRouteBytes = static_cast<std::size_t>(kMaxLevel) * 11;

/// What the diff page marks on a node of the new tree: kAdded, kMoved or kRecoded, and the
/// words after the mark ("was 52 → 2 → 1", "was {2}"; none for kAdded).
struct TreeMark {
  ChangeKind kind = ChangeKind::kAdded;
  std::string was;
};

/// The tree as the page shows it, each vector by position in tree.nodes().
struct PageTree {
  const TreeModel& tree;
  /// The listing of each node (UTF-8); empty, or shorter than the tree, for none.
  std::span<const std::string> listings;
  /// The marks of each node; empty, or shorter than the tree, for none.
  std::span<const std::vector<TreeMark>> marks = {};
};

/// The listing of node line `line` (1 for the first) of `line_texts`; empty for a line it
/// lacks.
std::string LineListing(std::span<const std::string> line_texts, std::int64_t line);

/// The listing of every node of `tree`, by position, from the line of its number.
std::vector<std::string> TreeListings(
    const TreeModel& tree, const std::unordered_map<std::int16_t, std::int64_t>& line_of_node,
    std::span<const std::string> line_texts);

/// The mark's sign and name: "+ added", "~ moved", "* re-coded", "- gone".
std::string_view MarkWords(ChangeKind kind);

/// The tree's section: a heading with the count of its nodes, the tools that the script
/// shows (search, fold all, unfold all; hidden without it) and the tree. A node with nodes
/// below it is an open <details> whose <summary> holds the node and how many nodes its branch
/// holds, which shows while it is folded; its group follows as a list. Every item has the id
/// "node-N"; a marked one lists its marks in data-change ("moved re-coded").
void AppendTreeSection(std::string& html, const PageTree& tree);

}  // namespace net_tree
