#include "driver/error_trap.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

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

// Text gathered in a fixed block, cut at its end.
class FixedText {
 public:
  void Append(std::string_view text) {
    const std::size_t take = std::min(text.size(), block_.size() - size_);
    std::copy_n(text.data(), take, block_.data() + size_);
    size_ += take;
  }
  void AppendNumberItem(std::int64_t value) {
    std::array<char, kNumberItemRoom> item;
    const char* const end = PutNumberItem(item.data(), value);
    Append(std::string_view(item.data(), static_cast<std::size_t>(end - item.data())));
  }
  void WriteTo(ByteSink& sink) const { (void)sink.Write(block_.data(), size_); }

 private:
  std::array<char, 512> block_;
  std::size_t size_ = 0;
};

// A line for each file that the trap could not write whole as it closed it, so that a file cut
// short by a full disk is never taken for a whole one.
// And a line for a private directory that had to stay.
void SayWhatIsIncomplete(Console& console, const ClosedAfterFailure& closed) {
  for (const UnclosedFile& file : closed.unclosed) {
    console.WriteErrorStream("net_tree: " + file.name + ": " + DescribeErrno(file.error) +
                             "; the file is incomplete");
  }
  if (!closed.left_behind.empty()) console.WriteErrorStream("net_tree: " + closed.left_behind);
}

}  // namespace

int TrapFailureWithoutPlatform(ByteSink& out, ByteSink& err, ErrorNumber error_number, Site site,
                               std::string_view reason) noexcept {
  FixedText line;
  line.Append("Error ");
  line.AppendNumberItem(static_cast<int>(error_number));
  line.Append(" at Address ");
  line.AppendNumberItem(static_cast<std::int64_t>(site));
  line.Append("\n");
  line.WriteTo(out);
  FixedText error_stream_line;
  error_stream_line.Append("net_tree: ");
  error_stream_line.Append(reason);
  error_stream_line.Append("\n");
  error_stream_line.WriteTo(err);
  return static_cast<int>(error_number);
}

int TrapFailure(Platform& platform, const Failure& failure) {
  if (const int signal_number = NotedInterruption(); signal_number != 0) {
    return TrapInterruption(platform, signal_number);
  }
  FlushIgnoringFailure(platform.console);
  for (const std::string& item : ErrorLineItems(failure)) platform.console.Write(item);
  platform.console.EndLine();
  FlushIgnoringFailure(platform.console);
  const ClosedAfterFailure closed = platform.files.CloseAllAfterFailure();
  platform.console.WriteErrorStream("net_tree: " + failure.reason());
  SayWhatIsIncomplete(platform.console, closed);
  return static_cast<int>(failure.error_number());
}

int TrapInterruption(Platform& platform, int signal_number) {
  // The files first: the console, flushed with the line below, may be what blocks.
  const ClosedAfterFailure closed = platform.files.CloseAllAfterFailure();
  platform.console.WriteErrorStream("net_tree: interrupted by " + SignalName(signal_number));
  SayWhatIsIncomplete(platform.console, closed);
  return kSignalStatusBase + signal_number;
}

}  // namespace net_tree
