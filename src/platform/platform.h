// The services the subsystems are handed: console, files and command interpreter.
#pragma once

#include "platform/command_runner.h"
#include "platform/console.h"
#include "platform/files.h"

namespace net_tree {

struct Platform {
  Console& console;
  Files& files;
  CommandRunner& commands;
};

}  // namespace net_tree
