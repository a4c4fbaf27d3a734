// The real platform, its parts in one include for the one place that wires them together: the
// terminal console, descriptor output, the file system of the current directory and the shell.
#pragma once

#include "platform/descriptor_io.h"
#include "platform/posix_command_runner.h"
#include "platform/posix_file_system.h"
#include "platform/terminal_console.h"
#include "text/cp437.h"
