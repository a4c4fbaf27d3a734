// libFuzzer entry: every input is a node list "bbslist.net" for one whole run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "line_mutator.h"
#include "run_check.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  net_tree::CheckRunOn(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

// Half of the mutations work on whole node lines, the other half are libFuzzer's own.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int seed) {
  if (seed % 2 == 0) {
    std::string node_list(reinterpret_cast<const char*>(data), size);
    if (net_tree::MutateNodeLines(node_list, seed / 2) && node_list.size() <= max_size) {
      std::copy(node_list.begin(), node_list.end(), reinterpret_cast<char*>(data));
      return node_list.size();
    }
  }
  return LLVMFuzzerMutate(data, size, max_size);
}
