// The baseline of the whole-run comparison: a C++ program that starts, touches the standard
// library as every C++ program does, and ends.
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  return arguments.empty() ? 1 : 0;
}
