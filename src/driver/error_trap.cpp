#include "driver/error_trap.h"

#include <array>
#include <string>

#include "platform/interruption.h"
#include "text/fields.h"

namespace net_tree {

namespace {

// A shell shows a program that signal N ended as the status 128 + N.
constexpr int kSignalStatusBase = 128;

// The trap runs once and must finish: a console that fails again is passed over.
void FlushIgnoringFailure(Console& console) {
  try {
    console.Flush();
  } catch (const Failure&) {
  }
}

std::array<std::string, 4> ErrorLineItems(const Failure& failure) {
  return {"Error ", NumberItem(static_cast<int>(failure.error_number())), " at Address ",
          NumberItem(static_cast<std::int64_t>(failure.site()))};
}

}  // namespace

int TrapFailure(Platform& platform, const Failure& failure) {
  if (const int signal_number = NotedInterruption(); signal_number != 0) {
    return TrapInterruption(platform, signal_number);
  }
  FlushIgnoringFailure(platform.console);
  for (const std::string& item : ErrorLineItems(failure)) platform.console.Write(item);
  platform.console.EndLine();
  FlushIgnoringFailure(platform.console);
  platform.files.CloseAllAfterFailure();
  platform.console.WriteErrorStream("net_tree: " + failure.reason());
  return static_cast<int>(failure.error_number());
}

int TrapInterruption(Platform& platform, int signal_number) {
  // The files first: the console, flushed with the line below, may be what blocks.
  platform.files.CloseAllAfterFailure();
  platform.console.WriteErrorStream("net_tree: interrupted by " + SignalName(signal_number));
  return kSignalStatusBase + signal_number;
}

}  // namespace net_tree
