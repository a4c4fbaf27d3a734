// What every error number means, in one place: the help text and the documents follow it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace net_tree {

/// The usage lines, the head of the help text: a run and its options, or information.
inline constexpr std::string_view kUsage =
    "Usage: net_tree [-C DIR | --directory=DIR]... [--check | --format=json|dot|html]\n"
    "   or: net_tree -h | --help | --version\n";

struct ErrorMeaning {
  ErrorNumber number;
  std::string_view meaning;
};

inline constexpr std::array<ErrorMeaning, 11> kErrorMeanings = {{
    {ErrorNumber::kOverflow, "a number in the node list does not fit 16 bits"},
    {ErrorNumber::kOutOfMemory, "out of memory for the tables"},
    {ErrorNumber::kIndexOutOfRange, "more than 1000 node lines, or a route deeper than 20 levels"},
    {ErrorNumber::kOutOfStringSpace, "out of memory for texts"},
    {ErrorNumber::kFileNotFound, "bbslist.net, or the DIR of -C, does not exist"},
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
