#include "tree/tree_model.h"

namespace net_tree {

std::vector<std::size_t> TreeModel::Below(std::optional<std::size_t> place) const {
  std::vector<std::size_t> below;
  // The nodes below a node follow it in drawing order, up to the next node at its level or
  // above: only its own part of the tree is looked at.
  const int level = place ? nodes_[*place].level : 0;
  for (std::size_t index = place ? *place + 1 : 0;
       index < nodes_.size() && nodes_[index].level > level; ++index) {
    if (nodes_[index].above == place) below.push_back(index);
  }
  return below;
}

}  // namespace net_tree
