// Writes a generated node list to standard output, for the whole-run comparison:
//   generate_node_list SHAPE LINES [SEED] > bbslist.net
// and a one-line summary of what the program should make of it to standard error.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/node_list_generator.h"

namespace {

int Usage() {
  std::fputs("usage: generate_node_list wide|deep|random|unknown|loop|duplicates LINES [SEED]\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using net_tree::bench::GenerateNodeList;
  using net_tree::bench::ShapeFromName;
  if (argc < 3 || argc > 4) return Usage();
  const auto shape = ShapeFromName(argv[1]);
  if (!shape) return Usage();
  try {
    const int lines = std::stoi(argv[2]);
    const auto seed =
        argc == 4 ? static_cast<std::uint32_t>(std::stoul(argv[3])) : net_tree::bench::kDefaultSeed;
    const net_tree::bench::GeneratedNodeList list = GenerateNodeList(*shape, lines, seed);
    std::fwrite(list.text.data(), 1, list.text.size(), stdout);
    std::fprintf(stderr, "%s %d lines: %d accepted, %d routed, deepest level %d\n", argv[1], lines,
                 list.accepted_entries, list.routed_entries, list.deepest_level);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "generate_node_list: %s\n", error.what());
    return Usage();
  }
}
