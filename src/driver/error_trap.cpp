#include "driver/error_trap.h"

#include <array>
#include <string>

#include "text/fields.h"

namespace net_tree {

namespace {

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
  FlushIgnoringFailure(platform.console);
  for (const std::string& item : ErrorLineItems(failure)) platform.console.Write(item);
  platform.console.EndLine();
  FlushIgnoringFailure(platform.console);
  platform.files.CloseAllAfterFailure();
  platform.console.WriteErrorStream("net_tree: " + failure.reason());
  return static_cast<int>(failure.error_number());
}

}  // namespace net_tree
