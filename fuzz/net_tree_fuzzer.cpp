// libFuzzer entry: every input is a node list "bbslist.net" for one whole run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "run_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  net_tree::CheckRunOn(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
