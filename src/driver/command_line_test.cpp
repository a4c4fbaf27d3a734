#include "driver/command_line.h"

#include <gtest/gtest.h>

#include "driver/error_messages.h"

namespace net_tree {
namespace {

TEST(ParseCommandLineTest, RecognisesOnlyTheDocumentedForms) {
  const struct {
    std::vector<std::string> arguments;
    Request expected;
  } cases[] = {
      {{}, Request::kRun},
      {{"--help"}, Request::kHelp},
      {{"-h"}, Request::kHelp},
      {{"--version"}, Request::kVersion},
      {{"otherlist.net"}, Request::kUsageError},
      {{"--help", "--version"}, Request::kUsageError},
      {{"-"}, Request::kUsageError},
      {{""}, Request::kUsageError},
      {{"--HELP"}, Request::kUsageError},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseCommandLine(c.arguments), c.expected)
        << (c.arguments.empty() ? "(none)" : c.arguments.front());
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

}  // namespace
}  // namespace net_tree
