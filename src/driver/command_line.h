// The command line: no argument runs the job; --help and --version inform; anything else is a
// usage error that touches no file.
#pragma once

#include <string>
#include <vector>

namespace net_tree {

inline constexpr int kUsageExitStatus = 2;

enum class Request { kRun, kHelp, kVersion, kUsageError };

Request ParseCommandLine(const std::vector<std::string>& arguments);

/// The program: parses the arguments, then runs the job on the real platform.
int Main(int argc, char** argv);

}  // namespace net_tree
