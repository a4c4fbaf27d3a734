// The command line: no argument runs the job; -h/--help and --version inform; anything else is a
// usage error that touches no file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/byte_sink.h"

namespace net_tree {

inline constexpr int kUsageExitStatus = 2;

/// Answers the arguments after the program name when they ask for something other than a
/// run: help or version on `out`, a usage error on `err` (the first fault met, named, and a
/// pointer to --help). Gives the exit status then, or nullopt when the job is to run.
///
/// The arguments are read by getopt_long's rules: long options may be abbreviated, short ones
/// grouped, and "--" ends the options. Any unknown option and any argument that is not an
/// option is a usage error; otherwise the first of -h/--help and --version decides. Help or
/// version text that `out` refuses gives one error line on `err`, and the exit status is the
/// error number of that failure.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments, ByteSink& out,
                                     ByteSink& err);

}  // namespace net_tree
