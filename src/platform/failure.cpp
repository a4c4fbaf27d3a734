/*
 * Turns an errno value into the two parts of a Failure that depend on it: the number the operator
 * sees and the words after the file name. The two switches are separate and need not agree:
 * ENOTDIR has words of its own but still counts as a device error.
 */
#include "platform/failure.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

namespace net_tree {

Failure::Failure(ErrorNumber error_number, Site site, std::string reason)
    : error_number_(error_number), site_(site), reason_(std::move(reason)) {}

// Different causes may share a number, and the words keep them apart: EROFS and EACCES both give
// 75. The default also takes 0 and negative values.
ErrorNumber ErrorNumberForErrno(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return ErrorNumber::kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return ErrorNumber::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorNumber::kDiskFull;
    case EMFILE:
    case ENFILE:
      return ErrorNumber::kTooManyFiles;
    case ENOMEM:
      return ErrorNumber::kOutOfMemory;
    default:
      return ErrorNumber::kDeviceIoError;
  }
}

namespace {

const char* KnownDescription(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return "no such file";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "read-only file system";
    case EISDIR:
      return "is a directory";
    case ENOTDIR:
      return "not a directory";
    case ETXTBSY:
      return "text file busy";
    case ENOSPC:
      return "no space left on device";
    case EDQUOT:
      return "disk quota exceeded";
    case EFBIG:
      return "file too large";
    case EMFILE:
    case ENFILE:
      return "too many open files";
    case ENOMEM:
      return "out of memory";
    case EIO:
      return "input/output error";
    default:
      return nullptr;
  }
}

// std::tolower is undefined for a negative value other than EOF, which a byte from 0x80 up may be
// as a plain char.
std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// The strerror text is copied into LowerCase's parameter at once, so a later strerror call cannot
// change it.
std::string DescribeErrno(int errno_value) {
  if (const char* known = KnownDescription(errno_value)) return known;
  return LowerCase(std::strerror(errno_value));
}

}  // namespace net_tree
