#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "driver/error_messages.h"
#include "platform/memory_platform.h"

namespace net_tree {
namespace {

constexpr int kRuns = -1;
constexpr const char* kHint = "Try 'net_tree --help' for more information.\n";

std::string UsageMessage(const std::string& complaint) {
  return "net_tree: " + complaint + "\n" + kHint;
}

struct CommandLineCase {
  std::vector<std::string> arguments;
  int status;  // kRuns: the job is to run
  std::string out;
  std::string err;
};

std::string Shown(const std::vector<std::string>& arguments) {
  std::string text = "[";
  for (const std::string& argument : arguments) text += " '" + argument + "'";
  return text + " ]";
}

TEST(AnswerCommandLineTest, EachArgumentListGivesItsStatusAndMessages) {
  const std::string help = HelpText();
  const std::string version = "net_tree 6.0\n";
  const CommandLineCase cases[] = {
      {{}, kRuns, "", ""},
      {{"--"}, kRuns, "", ""},
      {{"--help"}, 0, help, ""},
      {{"-h"}, 0, help, ""},
      {{"--he"}, 0, help, ""},
      {{"-hh"}, 0, help, ""},
      {{"--version"}, 0, version, ""},
      {{"--vers"}, 0, version, ""},
      {{"--help", "--version"}, 0, help, ""},
      {{"--version", "-h"}, 0, version, ""},
      {{"--bogus"}, 2, "", UsageMessage("unrecognized option '--bogus'")},
      {{"--bogus=1"}, 2, "", UsageMessage("unrecognized option '--bogus=1'")},
      {{"--HELP"}, 2, "", UsageMessage("unrecognized option '--HELP'")},
      {{"--helpme"}, 2, "", UsageMessage("unrecognized option '--helpme'")},
      {{"-x"}, 2, "", UsageMessage("invalid option -- 'x'")},
      {{"-hx"}, 2, "", UsageMessage("invalid option -- 'x'")},
      {{"-V"}, 2, "", UsageMessage("invalid option -- 'V'")},
      {{"--help=yes"}, 2, "", UsageMessage("option '--help' doesn't allow an argument")},
      {{"--vers=2"}, 2, "", UsageMessage("option '--version' doesn't allow an argument")},
      {{"otherlist.net"}, 2, "", UsageMessage("unexpected argument 'otherlist.net'")},
      {{"-"}, 2, "", UsageMessage("unexpected argument '-'")},
      {{""}, 2, "", UsageMessage("unexpected argument ''")},
      {{"--", "--help"}, 2, "", UsageMessage("unexpected argument '--help'")},
      // Any fault makes a usage error, even after --help; the first one met is named.
      {{"--help", "otherlist.net"}, 2, "", UsageMessage("unexpected argument 'otherlist.net'")},
      {{"--version", "--bogus"}, 2, "", UsageMessage("unrecognized option '--bogus'")},
      {{"otherlist.net", "--bogus"}, 2, "", UsageMessage("unexpected argument 'otherlist.net'")},
      {{"--bogus", "-x", "a"}, 2, "", UsageMessage("unrecognized option '--bogus'")},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(Shown(c.arguments));
    StringSink out;
    StringSink err;
    const std::optional<int> status = AnswerCommandLine(c.arguments, out, err);
    EXPECT_EQ(status.value_or(kRuns), c.status);
    EXPECT_EQ(out.text, c.out);
    EXPECT_EQ(err.text, c.err);
  }
}

struct RefusalCase {
  std::vector<std::string> arguments;
  int errno_value;
  int status;
  std::string err;
};

TEST(AnswerCommandLineTest, RefusedOutputIsOneErrorLineAndTheErrorNumber) {
  const RefusalCase cases[] = {
      {{"--help"}, ENOSPC, 61, "net_tree: standard output: no space left on device\n"},
      {{"--version"}, ENOSPC, 61, "net_tree: standard output: no space left on device\n"},
      {{"-h"}, EIO, 57, "net_tree: standard output: input/output error\n"},
      {{"--version"}, EBADF, 57, "net_tree: standard output: bad file descriptor\n"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(Shown(c.arguments));
    StringSink out;
    out.error = c.errno_value;
    StringSink err;
    EXPECT_EQ(AnswerCommandLine(c.arguments, out, err), c.status);
    EXPECT_EQ(err.text, c.err);
  }
}

TEST(HelpTextTest, ListsEveryErrorNumber) {
  const std::string help = HelpText();
  for (const ErrorMeaning& error : kErrorMeanings) {
    const std::string number = std::to_string(static_cast<int>(error.number));
    EXPECT_NE(help.find(" " + number + "  " + std::string(error.meaning) + "\n"), std::string::npos)
        << number;
  }
  EXPECT_NE(help.find("bbslist.net"), std::string::npos);
  EXPECT_NE(help.find("net_tree.txt"), std::string::npos);
}

TEST(HelpTextTest, BeginsWithTheUsageLine) {
  EXPECT_TRUE(HelpText().starts_with("Usage: net_tree [-h | --help | --version]\n\n"));
}

}  // namespace
}  // namespace net_tree
