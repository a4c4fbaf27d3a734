// The program on the real process: its arguments, standard output and error, the terminal, the
// current directory and the system shell.
#pragma once

namespace net_tree {

/// The program: answers the command line, or runs the job on the real platform.
int Main(int argc, char** argv);

}  // namespace net_tree
