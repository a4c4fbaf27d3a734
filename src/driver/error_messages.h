// What every error number means, in one place: the help text and the documents follow it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "text/layout.h"

namespace net_tree {

/// The usage lines, the head of the help text: a run and its options, or information.
std::string UsageText();

/// The values --capacity takes: "a whole number from 1000 to 10999".
std::string CapacityRange();

/// True when `text` holds `words` directly followed by the decimal digits of `value` (0 or more)
/// and a blank: the check that a text names a limit as the program holds it.
constexpr bool NamesLimit(std::string_view text, std::string_view words, int value) {
  const std::size_t at = text.find(words);
  if (at == std::string_view::npos) return false;
  std::size_t digit = at + words.size();
  int read = 0;
  for (; digit < text.size() && text[digit] >= '0' && text[digit] <= '9'; ++digit) {
    read = read * 10 + (text[digit] - '0');
  }
  return digit > at + words.size() && digit < text.size() && text[digit] == ' ' && read == value;
}

/// What error 9 means, naming the two limits that cause it, the first as --capacity raises it.
inline constexpr std::string_view kLimitsMeaning =
    "more than 1000 node lines, or a route deeper than 20 levels; with\n"
    "      --capacity=N, more than N node lines";
static_assert(NamesLimit(kLimitsMeaning, "more than ", kDefaultNodeCapacity) &&
                  NamesLimit(kLimitsMeaning, "deeper than ", kMaxLevel),
              "error 9 names the capacity of the node table and the deepest level");

struct ErrorMeaning {
  ErrorNumber number;
  std::string_view meaning;
};

inline constexpr std::array<ErrorMeaning, 11> kErrorMeanings = {{
    {ErrorNumber::kOverflow, "a number in the node list does not fit 16 bits"},
    {ErrorNumber::kOutOfMemory, "out of memory for the tables"},
    {ErrorNumber::kIndexOutOfRange, kLimitsMeaning},
    {ErrorNumber::kOutOfStringSpace, "out of memory for texts"},
    {ErrorNumber::kFileNotFound,
     "bbslist.net does not exist, or DIR of -C does not (or is a file,\n"
     "      a loop of links, a name too long)"},
    {ErrorNumber::kDeviceIoError, "a device input/output error"},
    {ErrorNumber::kDiskFull, "the disk is full"},
    {ErrorNumber::kInputPastEnd, "bbslist.net has no !EOF line"},
    {ErrorNumber::kTooManyFiles, "too many files are open"},
    {ErrorNumber::kCommandFailed, "the sort command failed, or its output is not its input sorted"},
    {ErrorNumber::kPermissionDenied,
     "a file cannot be opened or created, or DIR entered (access refused),\n"
     "      bbslist.net not a regular file, or net_tree.txt in use by another run"},
}};

/// The text of --help: what the program reads and writes, and its exit statuses.
std::string HelpText();

}  // namespace net_tree
