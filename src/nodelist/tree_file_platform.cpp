/*
 * Closes the tree file, then reads its text back by name.
 */
#include "nodelist/tree_file_platform.h"

namespace net_tree {

std::string TreeFilePlatform::ClosedTreeFile() {
  tree_file.Close(Site::kCloseTreeFile);
  return file_system.files.at(tree_file.name());
}

}  // namespace net_tree
