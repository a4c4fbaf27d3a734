// The services the subsystems are handed: console, files and command interpreter.
#pragma once

#include <string_view>

#include "platform/command_runner.h"
#include "platform/console.h"
#include "platform/files.h"

namespace net_tree {

struct Platform {
  Console& console;
  Files& files;
  CommandRunner& commands;
};

/// A report goes first to the console as a line of its own, then in the same words as one line
/// of the tree file.
void WriteReport(Platform& platform, std::string_view line, Site site);

}  // namespace net_tree
