#include "driver/command_line.h"

#include <getopt.h>

#include <string_view>
#include <utility>

#include "driver/error_messages.h"
#include "net_tree_version.h"
#include "platform/failure.h"

namespace net_tree {

namespace {

constexpr std::string_view kVersionText =
    "net_tree " NET_TREE_VERSION
    "\n"
    "Copyright (C) 2026 The net_tree authors.\n"
    "License MIT: MIT License <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
constexpr std::string_view kProgramName = "net_tree";
constexpr std::string_view kHelpHint = "Try 'net_tree --help' for more information.\n";

// Values getopt_long gives for the long options, apart from every short option character, so
// that a refused argument of a long option is told from an unknown short one.
enum LongOption : int {
  kHelpOption = 256,
  kVersionOption,
  kDirectoryOption,
  kCheckOption,
  kFormatOption,
};
// getopt_long's value for an argument that is not an option, in "-" (in order) mode.
constexpr int kNonOptionArgument = 1;
// getopt_long's value for an option whose argument is missing, with ":" leading the options.
constexpr int kMissingArgument = ':';

// A leading "-": every argument comes back in order, the non-options as kNonOptionArgument,
// whatever POSIXLY_CORRECT says, so that the first fault named is always the first met. The
// ":" tells a missing option argument from an unknown option.
constexpr const char* kShortOptions = "-:hC:";
const option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {"directory", required_argument, nullptr, kDirectoryOption},
    {"check", no_argument, nullptr, kCheckOption},
    {"format", required_argument, nullptr, kFormatOption},
    {nullptr, 0, nullptr, 0},
};

enum class Request { kRun, kHelp, kVersion, kUsageError };

struct CommandLine {
  Request request = Request::kRun;
  // For a usage error, what is wrong, naming the argument: "unrecognized option '--bogus'".
  std::string complaint;
  RunOptions run;
};

CommandLine UsageError(std::string complaint) {
  return {Request::kUsageError, std::move(complaint), {}};
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += text;
  quoted += '\'';
  return quoted;
}

// "--directory" for kDirectoryOption.
std::string LongOptionName(int value) {
  for (const option& long_option : kLongOptions) {
    if (long_option.name != nullptr && long_option.val == value) {
      return "--" + std::string(long_option.name);
    }
  }
  return {};
}

// The words of getopt's own messages, for the fault that made getopt_long return '?'.
CommandLine RefusedOption(char** argv) {
  // An unknown long option: getopt_long has stepped past it.
  if (optopt == 0) return UsageError("unrecognized option " + Quoted(argv[optind - 1]));
  const std::string long_name = LongOptionName(optopt);
  if (!long_name.empty()) {
    return UsageError("option " + Quoted(long_name) + " doesn't allow an argument");
  }
  return UsageError("invalid option -- " + Quoted(std::string(1, static_cast<char>(optopt))));
}

CommandLine MissingArgument() {
  const std::string long_name = LongOptionName(optopt);
  if (!long_name.empty())
    return UsageError("option " + Quoted(long_name) + " requires an argument");
  return UsageError("option requires an argument -- " +
                    Quoted(std::string(1, static_cast<char>(optopt))));
}

// A check stays a check with a format; a format alone makes a document run.
RunMode ModeOf(bool check_given, const DocumentFormat* format) {
  if (check_given) return RunMode::kCheck;
  return format != nullptr ? RunMode::kDocument : RunMode::kDraw;
}

// getopt_long works on a mutable argument vector: copies of the arguments behind the name.
class ArgumentVector {
 public:
  explicit ArgumentVector(const std::vector<std::string>& arguments) : strings_(1, "net_tree") {
    strings_.insert(strings_.end(), arguments.begin(), arguments.end());
    for (std::string& text : strings_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(strings_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// Writes the whole text; gives 0 or the errno value of the refusal.
int WriteText(ByteSink& sink, std::string_view text) {
  return sink.Write(text.data(), text.size());
}

int WriteInformation(std::string_view text, ByteSink& out, ByteSink& err) {
  const int error = WriteText(out, text);
  if (error == 0) return 0;
  // A help or version text that did not arrive is a failure like any other output refused,
  // with the same words and error number.
  (void)WriteText(err,
                  std::string(kProgramName) + ": standard output: " + DescribeErrno(error) + "\n");
  return static_cast<int>(ErrorNumberForErrno(error));
}

// Reads the options into `result`; gives the usage error of the first fault met, if any.
std::optional<CommandLine> ReadOptions(ArgumentVector& vector, CommandLine& result) {
  char** const argv = vector.argv();
  bool check_given = false;
  int option = 0;
  while ((option = getopt_long(vector.argc(), argv, kShortOptions, kLongOptions, nullptr)) != -1) {
    switch (option) {
      case 'h':
      case kHelpOption:
        if (result.request == Request::kRun) result.request = Request::kHelp;
        break;
      case kVersionOption:
        if (result.request == Request::kRun) result.request = Request::kVersion;
        break;
      case 'C':
      case kDirectoryOption:
        result.run.directories.emplace_back(optarg);
        break;
      case kCheckOption:
        check_given = true;
        break;
      case kFormatOption: {
        const DocumentFormat* const format = DocumentFormatNamed(optarg);
        if (format == nullptr) {
          return UsageError("invalid argument " + Quoted(optarg) + " for '--format' (" +
                            DocumentFormatNames(" or ") + ")");
        }
        result.run.format = format;
        break;
      }
      case kNonOptionArgument:
        return UsageError("unexpected argument " + Quoted(optarg));
      case kMissingArgument:
        return MissingArgument();
      default:
        return RefusedOption(argv);
    }
    // One mode to a run: the check writes no file, a format run the whole run and more; the
    // check writes in place of its reports only the documents made for it.
    if (check_given && result.run.format != nullptr && !result.run.format->with_check)
      return UsageError("'--check' and '--format' exclude each other");
  }
  result.run.mode = ModeOf(check_given, result.run.format);
  // Whatever follows "--" is arguments, none of which the program takes.
  if (optind < vector.argc()) return UsageError("unexpected argument " + Quoted(argv[optind]));
  return std::nullopt;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ArgumentVector vector(arguments);
  // Our own messages, exact and in our words; 0 makes getopt_long start afresh.
  opterr = 0;
  optind = 0;
  CommandLine result;
  if (std::optional<CommandLine> usage_error = ReadOptions(vector, result)) return *usage_error;
  return result;
}

CommandLineAnswer Answered(int exit_status) { return {exit_status, {}}; }

}  // namespace

CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& arguments, ByteSink& out,
                                    ByteSink& err) {
  const CommandLine command_line = ParseCommandLine(arguments);
  switch (command_line.request) {
    case Request::kRun:
      return {std::nullopt, command_line.run};
    case Request::kHelp:
      return Answered(WriteInformation(HelpText(), out, err));
    case Request::kVersion:
      return Answered(WriteInformation(kVersionText, out, err));
    case Request::kUsageError:
      // A usage message that cannot be written has nowhere else to go.
      (void)WriteText(err, std::string(kProgramName) + ": " + command_line.complaint + "\n");
      (void)WriteText(err, kHelpHint);
      return Answered(kUsageExitStatus);
  }
  return Answered(kUsageExitStatus);
}

}  // namespace net_tree
