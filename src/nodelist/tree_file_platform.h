// Test helper: an in-memory platform with the tree file open, as the run sequence hands it to
// the subsystems.
#pragma once

#include <string>

#include "nodelist/report.h"
#include "platform/files.h"
#include "platform/testing/create_for_writing.h"
#include "platform/testing/memory_platform.h"

namespace net_tree {

struct TreeFilePlatform : MemoryPlatform {
  /// Closes the tree file and gives what was written to it.
  std::string ClosedTreeFile();

  OutputFile tree_file = CreateForWriting(files, "net_tree.txt", Site::kCreateTreeFile);
  RunOutput output{console, tree_file};
};

}  // namespace net_tree
