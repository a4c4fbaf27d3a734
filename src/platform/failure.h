// The one failure type of the program: (error number, site, reason), caught by the error trap.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace net_tree {

/// The error numbers the operator sees in "Error ## at Address ##"; also the exit status.
enum class ErrorNumber : std::int16_t {
  kOverflow = 6,           // a value does not fit a signed 16-bit integer
  kOutOfMemory = 7,        // working memory for the tables is exhausted
  kIndexOutOfRange = 9,    // a table index lies outside its bounds
  kOutOfStringSpace = 14,  // memory for texts is exhausted
  kFileNotFound = 53,
  kDeviceIoError = 57,  // any other I/O failure
  kDiskFull = 61,
  kInputPastEnd = 62,
  kTooManyFiles = 67,
  kCommandFailed = 73,  // the sort command could not run or did not succeed
  kPermissionDenied = 75,
};

/// Stable, named places where the program can fail; the number is the "Address" of the error
/// line. Numbers never change once given: new sites take new numbers. Blocks: 1xx driver,
/// 2xx node list input, 3xx route analysis, 4xx tree rendering, 5xx platform.
enum class Site : std::uint32_t {
  // Driver.
  kAllocateTables = 101,
  kOpenNodeList = 102,
  kCreateTreeFile = 103,
  kWriteBanner = 104,
  kWriteLegend = 105,
  kCloseNodeList = 106,
  kCloseTreeFile = 107,
  kFlushConsole = 108,
  kTextMemory = 109,          // memory ran out while building a text, anywhere
  kLockRunDirectory = 110,    // another run holds the run directory's lock
  kReserveMemory = 111,       // no memory for the reserve that a failure is reported with, at start
  kOpenNullDevice = 112,      // /dev/null for a closed standard descriptor, at start
  kTreeFileIsNodeList = 113,  // net_tree.txt and bbslist.net are one file
  kStandardOutputIsTreeFile = 114,  // a run that writes net_tree.txt would write it twice
  kStandardOutputIsNodeList = 115,  // and would write over the node list
  kReleaseOwnDirectory = 116,       // the run's own directory, at the end of the run
  // Driver, for the options of the command line.
  kEnterDirectory = 120,
  kWriteDocument = 121,
  kOpenOldList = 122,             // the other list of --diff
  kReviewOutputIsNodeList = 123,  // a review would write into a list it reads
  // Node list input.
  kReadFirstNodeLine = 201,
  kReadNextNodeLine = 202,
  kAddEntry = 203,
  kNodeNumberField = 204,
  kServerField = 205,
  kWriteValidationReport = 206,
  kNodeListChanged = 207,      // the node list's size or time changed while it was read
  kNodeListTooLong = 208,      // more node lines than a review or a document keeps
  kCharacterNotInCp437 = 209,  // a list read as UTF-8 holds a character CP437 cannot show
  kNotUtf8 = 210,              // a list read as UTF-8 holds a byte that is not UTF-8
  kCreateNodeDump = 211,
  kWriteNodeDump = 212,
  kCloseNodeDump = 213,
  kDeleteNodeDump = 214,
  // Route analysis.
  kWriteTracingReport = 301,
  kWriteTreeGap = 311,
  kCreateRouteKeys = 312,
  kRouteTooDeep = 313,
  kWriteRouteKey = 314,
  kCloseRouteKeys = 315,
  kRunSort = 316,
  kDeleteRouteKeys = 317,
  kClearSortedRoutesName = 318,  // the sort's output name in the run directory, before the sort
  kOpenSortResult = 319,         // the sort's output, opened to be checked
  kReadSortResult = 320,
  kCreateTreeLineFile = 322,
  kSortedFieldValue = 324,
  kSortedFieldLevel = 325,
  kWriteTreeLineFile = 326,
  kCloseTreeLineFileOut = 328,
  kDeleteSortedRoutes = 329,
  kOpenTreeLineFile = 331,
  kReadTreeLineFile = 332,
  kDeleteTreeLineFile = 335,
  kSortResultOrder = 336,  // the sort's output is not the route keys in byte order
  kFlushTreeFile = 337,    // the tree file's text so far, written out before the sort runs
  // Tree rendering.
  kWriteTree = 401,
};

/// Thrown where a failure arises; only the driver's error trap catches it.
class Failure : public std::exception {
 public:
  /// `reason` is plain words for standard error, e.g. "bbslist.net: no such file".
  Failure(ErrorNumber error_number, Site site, std::string reason);

  ErrorNumber error_number() const { return error_number_; }
  Site site() const { return site_; }
  const std::string& reason() const { return reason_; }
  const char* what() const noexcept override { return reason_.c_str(); }

 private:
  ErrorNumber error_number_;
  Site site_;
  std::string reason_;
};

/// Maps an operating system error (errno value) to the error number the operator sees.
ErrorNumber ErrorNumberForErrno(int errno_value);

/// Short plain words for an errno value ("no such file"), for the standard error line.
std::string DescribeErrno(int errno_value);

}  // namespace net_tree
