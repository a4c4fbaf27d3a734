#include "platform/failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace net_tree {
namespace {

struct ErrnoCase {
  int errno_value;
  ErrorNumber expected;
};

TEST(ErrorNumberForErrno, MapsEveryKnownErrnoAndTheRestToDeviceError) {
  const ErrnoCase cases[] = {
      {ENOENT, ErrorNumber::kFileNotFound},     {EACCES, ErrorNumber::kPermissionDenied},
      {EPERM, ErrorNumber::kPermissionDenied},  {EROFS, ErrorNumber::kPermissionDenied},
      {EISDIR, ErrorNumber::kPermissionDenied}, {ETXTBSY, ErrorNumber::kPermissionDenied},
      {ENOSPC, ErrorNumber::kDiskFull},         {EDQUOT, ErrorNumber::kDiskFull},
      {EFBIG, ErrorNumber::kDiskFull},          {EMFILE, ErrorNumber::kTooManyFiles},
      {ENFILE, ErrorNumber::kTooManyFiles},     {ENOMEM, ErrorNumber::kOutOfMemory},
      {EIO, ErrorNumber::kDeviceIoError},       {ENOTDIR, ErrorNumber::kDeviceIoError},
      {EBADF, ErrorNumber::kDeviceIoError},     {0, ErrorNumber::kDeviceIoError},
  };
  for (const ErrnoCase& c : cases) {
    EXPECT_EQ(ErrorNumberForErrno(c.errno_value), c.expected) << "errno " << c.errno_value;
  }
}

TEST(ErrorNumberForErrno, OperatorNumbersAreTheDocumentedOnes) {
  EXPECT_EQ(static_cast<int>(ErrorNumberForErrno(ENOENT)), 53);
  EXPECT_EQ(static_cast<int>(ErrorNumberForErrno(EACCES)), 75);
  EXPECT_EQ(static_cast<int>(ErrorNumberForErrno(ENOSPC)), 61);
  EXPECT_EQ(static_cast<int>(ErrorNumberForErrno(EMFILE)), 67);
  EXPECT_EQ(static_cast<int>(ErrorNumberForErrno(ENOMEM)), 7);
  EXPECT_EQ(static_cast<int>(ErrorNumberForErrno(EIO)), 57);
}

struct DescriptionCase {
  int errno_value;
  const char* expected;
};

TEST(DescribeErrno, GivesShortLowerCaseWords) {
  const DescriptionCase cases[] = {
      {ENOENT, "no such file"},
      {EACCES, "permission denied"},
      {EPERM, "permission denied"},
      {EISDIR, "is a directory"},
      {ENOSPC, "no space left on device"},
      {EMFILE, "too many open files"},
      {ENFILE, "too many open files"},
  };
  for (const DescriptionCase& c : cases) {
    EXPECT_EQ(DescribeErrno(c.errno_value), c.expected) << "errno " << c.errno_value;
  }
}

TEST(DescribeErrno, FallsBackToTheSystemTextInLowerCase) {
  const std::string text = DescribeErrno(EBADF);
  ASSERT_FALSE(text.empty());
  for (const char c : text) EXPECT_FALSE(c >= 'A' && c <= 'Z') << text;
  EXPECT_NE(text.find("bad file descriptor"), std::string::npos) << text;
}

TEST(Failure, CarriesNumberSiteAndReason) {
  const Failure failure(ErrorNumber::kDiskFull, Site::kWriteTree, "net_tree.txt: full");
  EXPECT_EQ(failure.error_number(), ErrorNumber::kDiskFull);
  EXPECT_EQ(failure.site(), Site::kWriteTree);
  EXPECT_EQ(failure.reason(), "net_tree.txt: full");
  EXPECT_STREQ(failure.what(), "net_tree.txt: full");
}

}  // namespace
}  // namespace net_tree
