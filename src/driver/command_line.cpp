#include "driver/command_line.h"

#include <getopt.h>

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <utility>

#include "driver/error_messages.h"
#include "net_tree_version.h"
#include "platform/failure.h"
#include "text/layout.h"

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
  kDiffOption,
  kNodeOption,
  kLabelOption,
  kTextconvOption,
  kEncodingOption,
  kTitleOption,
  kCharsetOption,
  kColorOption,
  kNoListingOption,
  kDotNamesOption,
  kCapacityOption,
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
    {"diff", required_argument, nullptr, kDiffOption},
    {"node", required_argument, nullptr, kNodeOption},
    {"label", required_argument, nullptr, kLabelOption},
    {"textconv", no_argument, nullptr, kTextconvOption},
    {"encoding", required_argument, nullptr, kEncodingOption},
    {"title", required_argument, nullptr, kTitleOption},
    {"charset", required_argument, nullptr, kCharsetOption},
    {"color", required_argument, nullptr, kColorOption},
    {"no-listing", no_argument, nullptr, kNoListingOption},
    {"dot-names", no_argument, nullptr, kDotNamesOption},
    {"capacity", required_argument, nullptr, kCapacityOption},
    {nullptr, 0, nullptr, 0},
};

// The review options, each a mode of its own.
struct ReviewName {
  std::string_view option;
  RunMode mode;
};
constexpr ReviewName kReviews[] = {{"--check", RunMode::kCheck},
                                   {"--diff", RunMode::kDiff},
                                   {"--node", RunMode::kNode},
                                   {"--textconv", RunMode::kTextconv}};

std::string_view ReviewOption(RunMode mode) {
  for (const ReviewName& review : kReviews) {
    if (review.mode == mode) return review.option;
  }
  return {};
}

// Whether the review `mode` can write its result in `format`: the format has its writer.
bool TakesFormat(RunMode mode, const DocumentFormat& format) {
  switch (mode) {
    case RunMode::kCheck:
      return format.check != nullptr;
    case RunMode::kDiff:
      return format.diff != nullptr;
    case RunMode::kNode:
      return format.node != nullptr;
    case RunMode::kTextconv:
      return false;
    case RunMode::kDraw:
    case RunMode::kDocument:
      return true;
  }
  return false;
}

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

// A whole number with an optional sign that fits a node field's 16 bits.
std::optional<std::int16_t> NodeNumberArgument(std::string_view text) {
  std::int16_t number = 0;
  const char* const end = text.data() + text.size();
  const char* const begin = text.starts_with('+') ? text.data() + 1 : text.data();
  const auto [stop, error] = std::from_chars(begin, end, number);
  if (error != std::errc() || stop != end || begin == end) return std::nullopt;
  return number;
}

// --check with --diff=OLD is the check against OLD; any other two reviews exclude each other.
bool ChecksAgainstOld(RunMode first, RunMode second) {
  return (first == RunMode::kCheck && second == RunMode::kDiff) ||
         (first == RunMode::kDiff && second == RunMode::kCheck);
}

// A capacity of the node table that a run can ask for: a whole number from the default up to
// an entry for every node number.
std::optional<std::int16_t> CapacityArgument(std::string_view text) {
  const std::optional<std::int16_t> number = NodeNumberArgument(text);
  if (!number || *number < kDefaultNodeCapacity || *number > kMaxNodeCapacity) return std::nullopt;
  return number;
}

// The review and the format chosen so far, checked as each option comes.
struct ModeChoice {
  std::optional<RunMode> review;
  // --check and --diff both given.
  bool against_old = false;
  const DocumentFormat* format = nullptr;

  std::optional<CommandLine> Review(RunMode mode) {
    if (!review) {
      review = mode;
    } else if (*review != mode) {
      if (!ChecksAgainstOld(*review, mode)) {
        return UsageError(Quoted(ReviewOption(*review)) + " and " + Quoted(ReviewOption(mode)) +
                          " exclude each other");
      }
      against_old = true;
    }
    return Combination();
  }
  std::optional<CommandLine> Format(const DocumentFormat& chosen) {
    format = &chosen;
    return Combination();
  }
  std::optional<CommandLine> Combination() const {
    if (!review || format == nullptr) return std::nullopt;
    // The check against OLD marks its new reports, for which a graph has no place.
    if (against_old) {
      if (format->check_against_old != nullptr) return std::nullopt;
      return UsageError("'--check' with '--diff' does not take " +
                        Quoted("--format=" + std::string(format->name)));
    }
    if (TakesFormat(*review, *format)) return std::nullopt;
    return UsageError(Quoted(ReviewOption(*review)) + " does not take " +
                      Quoted("--format=" + std::string(format->name)));
  }
  void Into(RunOptions& run) const {
    run.format = format;
    if (against_old) {
      run.mode = RunMode::kCheck;
    } else if (review) {
      run.mode = *review;
    } else if (format != nullptr) {
      run.mode = RunMode::kDocument;
    }
  }
};

// The argument that is not an option: the list a review reads. Whether it is wanted is known
// once every option is read, so the first one waits until then.
struct ListOperand {
  std::optional<std::string> list;

  // Gives the usage error of an operand past the first, which no run takes.
  std::optional<CommandLine> Take(std::string_view argument) {
    if (list) return UsageError("unexpected argument " + Quoted(argument));
    list = argument;
    return std::nullopt;
  }
  // The first fault met: the operand, when no review named before the fault took it.
  CommandLine FirstFault(const ModeChoice& choice, CommandLine fault) const {
    if (list && !choice.review) return UsageError("unexpected argument " + Quoted(*list));
    return fault;
  }
};

// What is wrong with the operand and the label of a command line read whole, if anything.
std::optional<CommandLine> ListFault(const ModeChoice& choice, const ListOperand& operand,
                                     const RunOptions& run) {
  if (operand.list && !choice.review) {
    return UsageError("unexpected argument " + Quoted(*operand.list));
  }
  if (operand.list && operand.list->empty()) {
    return UsageError("invalid argument '' for the list (a node list, or - for standard input)");
  }
  if (!run.label.empty() && !choice.review) {
    return UsageError("'--label' names the list of --check, --diff or --node");
  }
  if (!run.label.empty() && *choice.review == RunMode::kTextconv) {
    return UsageError("'--textconv' does not take '--label'");
  }
  if (operand.list && *operand.list == "-" && run.old_list == "-") {
    return UsageError("'--diff=-' and '-' both name standard input");
  }
  return std::nullopt;
}

// --dot-names shows the listings in the digraph: it needs the digraph, and the listings.
std::optional<CommandLine> DotNamesFault(const RunOptions& run) {
  if (!run.dot_names) return std::nullopt;
  if (!run.with_listing) return UsageError("'--dot-names' and '--no-listing' exclude each other");
  if (run.format == nullptr || run.format->name != "dot") {
    return UsageError("'--dot-names' needs '--format=dot'");
  }
  return std::nullopt;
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

// --encoding's words for how the lists are read.
std::optional<ListEncoding> EncodingNamed(std::string_view name) {
  if (name == "cp437") return ListEncoding::kCp437;
  if (name == "utf-8") return ListEncoding::kUtf8;
  return std::nullopt;
}

// --charset's words for the console's characters.
std::optional<ConsoleCharset> CharsetNamed(std::string_view name) {
  if (name == "utf-8") return ConsoleCharset::kUtf8;
  if (name == "cp437") return ConsoleCharset::kCp437;
  if (name == "ascii") return ConsoleCharset::kAscii;
  return std::nullopt;
}

// --color's words for colour in the reviews' text.
std::optional<ColorChoice> ColorNamed(std::string_view name) {
  if (name == "auto") return ColorChoice::kAuto;
  if (name == "always") return ColorChoice::kAlways;
  if (name == "never") return ColorChoice::kNever;
  return std::nullopt;
}

// Reads the options into `result`, the reviews into `choice` and the operands into `operand`;
// gives the usage error of the first fault among them, if any.
std::optional<CommandLine> ReadOptions(ArgumentVector& vector, ModeChoice& choice,
                                       ListOperand& operand, CommandLine& result) {
  char** const argv = vector.argv();
  int option = 0;
  while ((option = getopt_long(vector.argc(), argv, kShortOptions, kLongOptions, nullptr)) != -1) {
    std::optional<CommandLine> fault;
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
        fault = choice.Review(RunMode::kCheck);
        break;
      case kDiffOption:
        if (*optarg == '\0') {
          return UsageError(
              "invalid argument '' for '--diff' (a node list, or - for standard "
              "input)");
        }
        result.run.old_list = optarg;
        fault = choice.Review(RunMode::kDiff);
        break;
      case kNodeOption: {
        const std::optional<std::int16_t> number = NodeNumberArgument(optarg);
        if (!number) {
          return UsageError("invalid argument " + Quoted(optarg) + " for '--node' (a node number)");
        }
        result.run.node_number = *number;
        fault = choice.Review(RunMode::kNode);
        break;
      }
      case kTextconvOption:
        fault = choice.Review(RunMode::kTextconv);
        break;
      case kLabelOption:
        if (*optarg == '\0') {
          return UsageError("invalid argument '' for '--label' (the name to show for the list)");
        }
        result.run.label = optarg;
        break;
      case kCapacityOption: {
        const std::optional<std::int16_t> capacity = CapacityArgument(optarg);
        if (!capacity) {
          return UsageError("invalid argument " + Quoted(optarg) + " for '--capacity' (" +
                            CapacityRange() + ")");
        }
        result.run.capacity = *capacity;
        break;
      }
      case kFormatOption: {
        const DocumentFormat* const format = DocumentFormatNamed(optarg);
        if (format == nullptr) {
          return UsageError("invalid argument " + Quoted(optarg) + " for '--format' (" +
                            DocumentFormatNames(" or ") + ")");
        }
        fault = choice.Format(*format);
        break;
      }
      case kEncodingOption: {
        const std::optional<ListEncoding> encoding = EncodingNamed(optarg);
        if (!encoding) {
          return UsageError("invalid argument " + Quoted(optarg) +
                            " for '--encoding' (cp437 or utf-8)");
        }
        result.run.encoding = *encoding;
        break;
      }
      case kTitleOption:
        if (*optarg == '\0') {
          return UsageError("invalid argument '' for '--title' (the heading of the page)");
        }
        result.run.title = optarg;
        break;
      case kCharsetOption: {
        const std::optional<ConsoleCharset> charset = CharsetNamed(optarg);
        if (!charset) {
          return UsageError("invalid argument " + Quoted(optarg) +
                            " for '--charset' (utf-8, cp437 or ascii)");
        }
        result.run.charset = *charset;
        break;
      }
      case kColorOption: {
        const std::optional<ColorChoice> color = ColorNamed(optarg);
        if (!color) {
          return UsageError("invalid argument " + Quoted(optarg) +
                            " for '--color' (auto, always or never)");
        }
        result.run.color = *color;
        break;
      }
      case kNoListingOption:
        result.run.with_listing = false;
        break;
      case kDotNamesOption:
        result.run.dot_names = true;
        break;
      case kNonOptionArgument:
        fault = operand.Take(optarg);
        break;
      case kMissingArgument:
        return MissingArgument();
      default:
        return RefusedOption(argv);
    }
    if (fault) return fault;
  }
  // Whatever follows "--" is operands, even what looks like an option.
  for (int index = optind; index < vector.argc(); ++index) {
    if (std::optional<CommandLine> fault = operand.Take(argv[index])) return fault;
  }
  return std::nullopt;
}

// Reads the command line into `result`; gives the usage error of the first fault met, if any.
std::optional<CommandLine> ReadCommandLine(ArgumentVector& vector, CommandLine& result) {
  ModeChoice choice;
  ListOperand operand;
  if (std::optional<CommandLine> fault = ReadOptions(vector, choice, operand, result)) {
    return operand.FirstFault(choice, *std::move(fault));
  }
  if (std::optional<CommandLine> fault = ListFault(choice, operand, result.run)) return fault;
  choice.Into(result.run);
  result.run.list = operand.list.value_or("");
  return DotNamesFault(result.run);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ArgumentVector vector(arguments);
  // Our own messages, exact and in our words; 0 makes getopt_long start afresh.
  opterr = 0;
  optind = 0;
  CommandLine result;
  if (std::optional<CommandLine> usage_error = ReadCommandLine(vector, result)) {
    return *usage_error;
  }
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
