#include "routes/test_lists.h"

#include <utility>

#include "nodelist/tree_file_platform.h"
#include "routes/in_memory_tree.h"

namespace net_tree {

ReadList ListOfLines(const std::vector<std::string>& lines, std::string shown_name) {
  TreeFilePlatform memory;
  std::string& text = memory.file_system.files["bbslist.net"];
  for (const std::string& line : lines) text += line;
  text += "!EOF\r\n";
  ReadList list =
      ReadAndPruneList(memory.files.OpenForReading("bbslist.net", Site::kOpenNodeList),
                       std::move(shown_name), NodeTable(), memory.output, Keep::kReportsAndLines);
  list.tree = TreeInMemory(list.table);
  return list;
}

}  // namespace net_tree
