/*
 * Checks the errno table row by row, then the fallback to the system's words, then that a Failure
 * gives back what it was built from.
 */
#include "platform/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace net_tree {
namespace {

// The expected number stands here twice on purpose: if kDiskFull were renumbered, the comparison
// with the enumerator would still pass, and only the plain 61 would fail.
struct ErrnoCase {
  int errno_value;
  ErrorNumber expected;
  int operator_number;      // what the error line and the exit status show
  const char* description;  // nullptr: the system's own text, checked below
};

TEST(ErrorNumber, EachKnownErrnoHasItsDocumentedNumberAndWords) {
  const ErrnoCase cases[] = {
      {ENOENT, ErrorNumber::kFileNotFound, 53, "no such file"},
      {EACCES, ErrorNumber::kPermissionDenied, 75, "permission denied"},
      {EPERM, ErrorNumber::kPermissionDenied, 75, "permission denied"},
      {EROFS, ErrorNumber::kPermissionDenied, 75, "read-only file system"},
      {EISDIR, ErrorNumber::kPermissionDenied, 75, "is a directory"},
      {ETXTBSY, ErrorNumber::kPermissionDenied, 75, "text file busy"},
      {ENOSPC, ErrorNumber::kDiskFull, 61, "no space left on device"},
      {EDQUOT, ErrorNumber::kDiskFull, 61, "disk quota exceeded"},
      {EFBIG, ErrorNumber::kDiskFull, 61, "file too large"},
      {EMFILE, ErrorNumber::kTooManyFiles, 67, "too many open files"},
      {ENFILE, ErrorNumber::kTooManyFiles, 67, "too many open files"},
      {ENOMEM, ErrorNumber::kOutOfMemory, 7, "out of memory"},
      {EIO, ErrorNumber::kDeviceIoError, 57, "input/output error"},
      // Every other errno value is a device error.
      {ENOTDIR, ErrorNumber::kDeviceIoError, 57, "not a directory"},
      {EBADF, ErrorNumber::kDeviceIoError, 57, nullptr},
      {0, ErrorNumber::kDeviceIoError, 57, nullptr},
  };
  for (const ErrnoCase& c : cases) {
    // The rows share the same EXPECT lines, so the trace is what tells which errno value failed.
    SCOPED_TRACE("errno " + std::to_string(c.errno_value));
    EXPECT_EQ(ErrorNumberForErrno(c.errno_value), c.expected);
    EXPECT_EQ(static_cast<int>(ErrorNumberForErrno(c.errno_value)), c.operator_number);
    if (c.description != nullptr) {
      EXPECT_EQ(DescribeErrno(c.errno_value), c.description);
    }
  }
}

// EBADF has no entry in KnownDescription, so this text has gone through strerror and LowerCase. An
// errno value that is given fixed words would no longer test that path.
TEST(DescribeErrno, FallsBackToTheSystemTextInLowerCase) {
  const std::string text = DescribeErrno(EBADF);
  ASSERT_FALSE(text.empty());
  for (const char c : text) EXPECT_FALSE(c >= 'A' && c <= 'Z') << text;
  // strerror takes its words from the locale; this expects the English ones.
  EXPECT_NE(text.find("bad file descriptor"), std::string::npos) << text;
}

// what() points into the Failure's own reason string, so the contents are compared, not the
// pointers.
TEST(Failure, CarriesNumberSiteAndReason) {
  const Failure failure(ErrorNumber::kDiskFull, Site::kWriteTree, "net_tree.txt: full");
  EXPECT_EQ(failure.error_number(), ErrorNumber::kDiskFull);
  EXPECT_EQ(failure.site(), Site::kWriteTree);
  EXPECT_EQ(failure.reason(), "net_tree.txt: full");
  EXPECT_STREQ(failure.what(), "net_tree.txt: full");
}

}  // namespace
}  // namespace net_tree
