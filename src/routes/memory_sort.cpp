#include "routes/memory_sort.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "routes/route_files.h"

namespace net_tree {

namespace {

// Lines as the sort command sees them: pieces ended by "\n", the last one possibly without.
std::vector<std::string> SplitIntoLines(std::string_view content) {
  std::vector<std::string> lines;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    if (end == std::string_view::npos) {
      lines.emplace_back(content);
      break;
    }
    lines.emplace_back(content.substr(0, end));
    content.remove_prefix(end + 1);
  }
  return lines;
}

// Plain byte order, bytes taken as unsigned so that 0x80 and up sort after ASCII.
bool ByteOrderLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

std::string ReadAll(ByteReader& reader) {
  std::string content;
  std::array<char, 4096> buffer;
  int error = 0;
  while (const std::size_t count = reader.Read(buffer.data(), buffer.size(), error)) {
    content.append(buffer.data(), count);
  }
  return content;
}

constexpr int kShellFailure = 2;

}  // namespace

int SortRouteKeysInMemory(MemoryFileSystem& file_system) {
  // The shell opens the input before it creates the output; either failing ends with status 2,
  // as does a sort that cannot write.
  std::unique_ptr<ByteReader> input;
  if (file_system.OpenOwnForReading(kRouteKeyFile, input) != 0) return kShellFailure;
  std::vector<std::string> lines = SplitIntoLines(ReadAll(*input));
  std::unique_ptr<ByteWriter> output;
  if (file_system.CreateFresh(kSortedRouteFile, output) != 0) return kShellFailure;
  std::sort(lines.begin(), lines.end(), ByteOrderLess);
  std::string sorted;
  for (const std::string& line : lines) sorted.append(line).push_back('\n');
  if (output->Write(sorted.data(), sorted.size()) != 0) return kShellFailure;
  if (output->Close() != 0) return kShellFailure;
  return 0;
}

void DefineMemorySort(MemoryPlatform& memory) {
  memory.commands.Define(kSortCommand, [&file_system = memory.file_system] {
    return SortRouteKeysInMemory(file_system);
  });
}

}  // namespace net_tree
