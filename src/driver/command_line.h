// The command line: options that choose the directory and the mode of the run; -h/--help and
// --version inform; anything else is a usage error that touches no file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/byte_sink.h"

namespace net_tree {

inline constexpr int kUsageExitStatus = 2;

/// What the command line asks for.
struct CommandLineAnswer {
  /// Set when the command line is answered without a run: help, version or a usage error.
  std::optional<int> exit_status;
  /// The run, when there is one: -C/--directory DIR (each entered in turn), one of --check,
  /// --diff=OLD, --node=N and --textconv (or --check with --diff=OLD), --format=FORMAT, one of
  /// DocumentFormats() (with a review, one that has a writer for it), for a review the list it
  /// reads as an operand and --label=NAME, and --title=TEXT, the heading of a page.
  RunOptions run;
};

/// Answers the arguments after the program name: help or version on `out`, a usage error on
/// `err` (the first fault met, named, and a pointer to --help), each with its exit status; or
/// the options of the run.
///
/// The arguments are read by getopt_long's rules: long options may be abbreviated, short ones
/// grouped, an option's argument attached or given as the next argument, and "--" ends the
/// options. An unknown option, a missing option argument, a format that DocumentFormats() does
/// not name, an empty title, two of the reviews (but --check with --diff), a review with a
/// format that has no writer for it, an argument that is not an option without a review or
/// after the first, and --label without --check, --diff or --node are usage errors; otherwise
/// the first of -h/--help and --version decides. Help or version text that `out` refuses gives
/// one error line on `err`, and the exit status is the error number of that failure.
CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& arguments, ByteSink& out,
                                    ByteSink& err);

}  // namespace net_tree
