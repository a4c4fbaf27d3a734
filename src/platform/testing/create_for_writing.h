// Test helper: a file of the run directory opened for writing and emptied at once, as a run
// does once it holds the lock and knows the file is the right one.
#pragma once

#include <string_view>

#include "platform/failure.h"
#include "platform/files.h"

namespace net_tree {

inline OutputFile CreateForWriting(Files& files, std::string_view name, Site site) {
  OutputFile file = files.OpenForWriting(name, site);
  file.Empty(site);
  return file;
}

}  // namespace net_tree
