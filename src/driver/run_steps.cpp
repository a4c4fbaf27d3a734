/*
 * Turns what goes wrong in the steps shared by the runs into Failure, with the site that the error
 * trap shows. Notices go to the error stream and end nothing.
 */
#include "driver/run_steps.h"

#include <new>
#include <string>

#include "platform/failure.h"

namespace net_tree {

NodeTable AllocateTables(std::int16_t capacity) {
  try {
    return NodeTable(capacity);
  } catch (const std::bad_alloc&) {
    throw Failure(ErrorNumber::kOutOfMemory, Site::kAllocateTables,
                  "out of memory for the node table");
  }
}

void WriteNotices(Console& console, const ReadList& list) {
  for (const std::string& notice : list.notices) console.WriteErrorStream("net_tree: " + notice);
}

void WriteDocument(ByteSink& out, std::string_view text) {
  // A result other than 0 is an errno value.
  const int error = out.Write(text.data(), text.size());
  if (error == 0) return;
  throw Failure(ErrorNumberForErrno(error), Site::kWriteDocument,
                "standard output: " + DescribeErrno(error));
}

}  // namespace net_tree
