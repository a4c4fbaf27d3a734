// The program on the real process: its arguments, standard output and error, the terminal, the
// current directory and the system shell.
#pragma once

namespace net_tree {

/// The program: sets up the process, then answers the command line or runs the job on the real
/// platform. Nothing escapes it: every end is an exit status.
int Main(int argc, char** argv) noexcept;

}  // namespace net_tree
