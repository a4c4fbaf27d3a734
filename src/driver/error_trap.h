// The error trap: the one place where a failure is shown and the run ends.
#pragma once

#include <string_view>

#include "platform/byte_sink.h"
#include "platform/failure.h"
#include "platform/platform.h"

namespace net_tree {

/// Writes the error line to the console at its current position and ends it: "Error ", the
/// error number as a number item, " at Address ", the site as a number item ("Error  53  at
/// Address  102 "), each of the four a console piece of its own, so that one that does not fit
/// in the rest of the row starts on the next. Then closes every open file with what was written
/// to it (the temporary files that are left go to the run directory), writes "net_tree:
/// <reason>" to standard error, then "net_tree: <file>: <why>; the file is incomplete" for each
/// file whose last text could not be written as it was closed, and gives the exit status (the
/// error number). A failure while an interrupt signal is noted (a write that the signal cut short)
/// ends the run as interrupted by that signal instead.
int TrapFailure(Platform& platform, const Failure& failure);

/// The trap for a failure where there is no platform or no memory to count on: at start, or a
/// memory failure that got past the run's own trap. Writes the same error line, as one line
/// from the start of a row, to `out` and "net_tree: <reason>" to `err`, allocating nothing, and
/// gives the exit status.
int TrapFailureWithoutPlatform(ByteSink& out, ByteSink& err, ErrorNumber error_number, Site site,
                               std::string_view reason) noexcept;

/// Ends a run that an interrupt signal stopped: closes every open file with what was written
/// to it, writes "net_tree: interrupted by SIGINT" (or the signal's name) to standard error,
/// after what the console still holds, and gives 128 + the signal number, the status that a
/// shell shows for a program ended by that signal. The console gets no error line: there is no
/// error number, and the program then ends by the signal itself.
int TrapInterruption(Platform& platform, int signal_number);

}  // namespace net_tree
