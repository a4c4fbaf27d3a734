// Test double of the sort command for the in-memory platform.
#pragma once

#include "platform/testing/memory_platform.h"

namespace net_tree {

/// What the sort command does to the in-memory files: the lines of the route key file, in plain
/// byte order like the platform's sort under LC_ALL=C, into the sorted route file. Gives the
/// shell's status: 0, or 2 when either file cannot be opened or written.
int SortRouteKeysInMemory(MemoryFileSystem& file_system);

/// Lets the sort command of `memory` sort its route keys in memory.
void DefineMemorySort(MemoryPlatform& memory);

}  // namespace net_tree
