// Process start-up: what the program sets up before anything else runs, so that the rest can
// count on it.
#pragma once

#include <optional>

#include "platform/failure.h"

namespace net_tree {

/// A start-up step that could not be done. The reason is fixed text: at this point memory
/// cannot be counted on.
struct StartFailure {
  ErrorNumber error_number;
  Site site;
  const char* reason;
};

/// First thing in the program. Opens /dev/null read-only on each of descriptors 0, 1 and 2 that
/// is closed, so that no file the program opens takes the place of a standard stream and a
/// write to a closed standard output still fails. Ignores SIGPIPE and SIGXFSZ, so that a
/// closed pipe or a file size limit is a failed write (EPIPE, EFBIG) and not the end of the
/// process, and sets SIGCHLD to its default, so that the sort's status can be waited for.
/// Keeps a small memory reserve that the first failed allocation lets go before it throws
/// std::bad_alloc, so that the exception and the error report can still be allocated.
std::optional<StartFailure> StartProcess() noexcept;

}  // namespace net_tree
