/*
 * Checks Files and its handles against MemoryFileSystem, which holds files as strings and lets a
 * test plant errors, write limits, links and a lock result. The tests follow a file's life:
 * writing and reading lines, refusals at opening, full disks at a write, flush or close, and the
 * closing of everything after a failure. Failures are checked for number, site and wording
 * together, through ExpectFailure. Two small file systems of their own, one failing each read and
 * one never ending, cover what planted data cannot.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/testing/create_for_writing.h"
#include "platform/testing/expect_failure.h"
#include "platform/testing/memory_platform.h"

namespace net_tree {
namespace {

// file_system_ is declared first, so it is destroyed last: the destructor of files_ still closes
// files and releases the private directory through it.
class FilesTest : public ::testing::Test {
 protected:
  MemoryFileSystem file_system_;
  Files files_{file_system_};
};

TEST_F(FilesTest, WrittenLinesEndWithCrLf) {
  OutputFile out = files_.CreateFresh("out.txt", Site::kCreateNodeDump);
  out.WriteLine("one", Site::kWriteNodeDump);
  // Write adds no line end, so the two pieces form one line.
  out.Write("tw", Site::kWriteNodeDump);
  out.Write("o", Site::kWriteNodeDump);
  out.EndLine(Site::kWriteNodeDump);
  // EndLine with nothing before it gives an empty line, the last 2 of the 12 bytes expected.
  out.EndLine(Site::kWriteNodeDump);
  out.Close(Site::kCloseNodeDump);
  EXPECT_EQ(file_system_.files.at("out.txt"), "one\r\ntwo\r\n\r\n");
}

TEST_F(FilesTest, CreatingEmptiesAnExistingFile) {
  file_system_.files["out.txt"] = "old";
  // Nothing is written between creating and closing, so the empty content can come from the
  // creation alone.
  files_.CreateFresh("out.txt", Site::kCreateRouteKeys).Close(Site::kCloseRouteKeys);
  EXPECT_EQ(file_system_.files.at("out.txt"), "");
}

TEST_F(FilesTest, WrittenFileReadsBackLineByLine) {
  OutputFile out = files_.CreateFresh("net_tree.tm3", Site::kCreateTreeLineFile);
  out.WriteLine("    1", Site::kWriteTreeLineFile);
  out.WriteLine("", Site::kWriteTreeLineFile);
  // Leading blanks and bytes above 0x7F have to come back unchanged, with no conversion of
  // characters.
  out.WriteLine(" \xC3\xC4\xC4  2", Site::kWriteTreeLineFile);
  out.Close(Site::kCloseTreeLineFileOut);

  InputFile in = files_.OpenForReading("net_tree.tm3", Site::kOpenTreeLineFile);
  std::string line;
  ASSERT_TRUE(in.ReadLine(line, Site::kReadTreeLineFile));
  EXPECT_EQ(line, "    1");
  ASSERT_TRUE(in.ReadLine(line, Site::kReadTreeLineFile));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(in.ReadLine(line, Site::kReadTreeLineFile));
  EXPECT_EQ(line, " \xC3\xC4\xC4  2");
  // The CR LF that ends the last line does not start another, empty one.
  EXPECT_FALSE(in.ReadLine(line, Site::kReadTreeLineFile));
  in.Close(Site::kCloseNodeList);
  EXPECT_FALSE(in.is_open());
}

TEST_F(FilesTest, ReusedLineStringTakesEachLineWhole) {
  file_system_.files["net_tree.tm2"] = "    1    2    3\r\n    1\r\n\r\n    1    4";
  InputFile in = files_.OpenForReading("net_tree.tm2", Site::kOpenSortResult);
  // At 21 characters this is longer than any line of the file, the longest having 15, so a tail
  // left standing would show in the comparison.
  std::string line = "left over from before";
  std::vector<std::string> lines;
  while (in.ReadLine(line, Site::kReadSortResult)) lines.push_back(line);
  // The empty line counts as a line, and so does the last one, which has no line end.
  EXPECT_EQ(lines, (std::vector<std::string>{"    1    2    3", "    1", "", "    1    4"}));
}

// A line read as a view is the line read into a string, until the next read of the file.
TEST_F(FilesTest, LineViewsAreTheLinesReadIntoStrings) {
  // Bare LF and CR are mixed in with CR LF. How they split is not stated here, just that both
  // overloads split them alike.
  file_system_.files["net_tree.tm2"] = "    1    2\r\n\n\r    1\r\n    1    4";
  InputFile copies = files_.OpenForReading("net_tree.tm2", Site::kOpenSortResult);
  // A second handle on the same file, with a reading position of its own.
  InputFile views = files_.OpenForReading("net_tree.tm2", Site::kOpenTreeLineFile);
  std::string line;
  std::string_view view;
  // The assertion inside the loop catches views that end too early, and the check after it catches
  // a line too many.
  while (copies.ReadLine(line, Site::kReadSortResult)) {
    ASSERT_TRUE(views.ReadLine(view, Site::kReadTreeLineFile));
    EXPECT_EQ(view, line);
  }
  EXPECT_FALSE(views.ReadLine(view, Site::kReadTreeLineFile));
}

TEST_F(FilesTest, EmptyFileHasNoLine) {
  file_system_.files["bbslist.net"] = "";
  InputFile in = files_.OpenForReading("bbslist.net", Site::kOpenNodeList);
  std::string line;
  // Without any bytes there is not even an empty first line.
  EXPECT_FALSE(in.ReadLine(line, Site::kReadFirstNodeLine));
}

TEST_F(FilesTest, HandlesOfOneFileAndOfTwoFilesStayApart) {
  file_system_.files["a"] = "A1\r\nA2\r\n";
  file_system_.files["b"] = "B1\r\n";
  InputFile first = files_.OpenForReading("a", Site::kOpenNodeList);
  InputFile second = files_.OpenForReading("b", Site::kOpenSortResult);
  // Opened on the file that `first` reads, to show below that it starts at A1 although `first` is
  // already past that line.
  InputFile again = files_.OpenForReading("a", Site::kOpenTreeLineFile);
  std::string line;
  ASSERT_TRUE(first.ReadLine(line, Site::kReadFirstNodeLine));
  EXPECT_EQ(line, "A1");
  ASSERT_TRUE(second.ReadLine(line, Site::kReadSortResult));
  EXPECT_EQ(line, "B1");
  ASSERT_TRUE(again.ReadLine(line, Site::kReadTreeLineFile));
  EXPECT_EQ(line, "A1");
  // A moved handle carries on where the file stands.
  InputFile moved = std::move(first);
  // Moving takes the shared pointer out of `first`, and is_open answers false for such a handle
  // instead of asserting.
  EXPECT_FALSE(first.is_open());
  ASSERT_TRUE(moved.ReadLine(line, Site::kReadNextNodeLine));
  EXPECT_EQ(line, "A2");
  EXPECT_EQ(moved.name(), "a");
}

// Selects the call that a row of the refusal table makes.
enum class Operation { kOpen, kCreate, kCreateFresh, kDelete, kEnterDirectory };

// One row: the operation, the error planted for it, and the number and reason the Failure must
// carry; `name` labels the row in test output.
struct RefusalCase {
  const char* name;
  Operation operation;
  int injected_errno;  // 0: the file is simply missing
  ErrorNumber expected_number;
  const char* expected_reason;
};

// Covers the mapping from errno to number and words, and the cases where the operation matters: a
// missing path reads "no such file" when opened but "no such directory" when entered, and ENOTDIR
// on entering counts as not found.
TEST_F(FilesTest, RefusalsGiveMappedNumbersAndReasons) {
  const RefusalCase cases[] = {
      {"OpenMissing", Operation::kOpen, 0, ErrorNumber::kFileNotFound, "bbslist.net: no such file"},
      {"OpenRefused", Operation::kOpen, EACCES, ErrorNumber::kPermissionDenied,
       "bbslist.net: permission denied"},
      {"OpenDirectory", Operation::kOpen, EISDIR, ErrorNumber::kPermissionDenied,
       "bbslist.net: is a directory"},
      {"OpenTooMany", Operation::kOpen, EMFILE, ErrorNumber::kTooManyFiles,
       "bbslist.net: too many open files"},
      {"OpenNotRegular", Operation::kOpen, kNotARegularFile, ErrorNumber::kPermissionDenied,
       "bbslist.net: not a regular file"},
      {"CreateRefused", Operation::kCreate, EACCES, ErrorNumber::kPermissionDenied,
       "bbslist.net: permission denied"},
      {"CreateDiskFull", Operation::kCreate, ENOSPC, ErrorNumber::kDiskFull,
       "bbslist.net: no space left on device"},
      {"CreateTooMany", Operation::kCreate, ENFILE, ErrorNumber::kTooManyFiles,
       "bbslist.net: too many open files"},
      {"CreateFreshRefused", Operation::kCreateFresh, EACCES, ErrorNumber::kPermissionDenied,
       "bbslist.net: permission denied"},
      {"CreateFreshOverADirectory", Operation::kCreateFresh, EISDIR, ErrorNumber::kPermissionDenied,
       "bbslist.net: is a directory"},
      {"DeleteMissing", Operation::kDelete, 0, ErrorNumber::kFileNotFound,
       "bbslist.net: no such file"},
      {"DeleteRefused", Operation::kDelete, EPERM, ErrorNumber::kPermissionDenied,
       "bbslist.net: permission denied"},
      // A path that is not there is no such directory, not no such file.
      {"EnterMissing", Operation::kEnterDirectory, ENOENT, ErrorNumber::kFileNotFound,
       "bbslist.net: no such directory"},
      {"EnterRefused", Operation::kEnterDirectory, EACCES, ErrorNumber::kPermissionDenied,
       "bbslist.net: permission denied"},
      // No directory by that name either, whatever is in the way.
      {"EnterFile", Operation::kEnterDirectory, ENOTDIR, ErrorNumber::kFileNotFound,
       "bbslist.net: not a directory"},
      {"EnterLinkLoop", Operation::kEnterDirectory, ELOOP, ErrorNumber::kFileNotFound,
       "bbslist.net: too many levels of symbolic links"},
      {"EnterNameTooLong", Operation::kEnterDirectory, ENAMETOOLONG, ErrorNumber::kFileNotFound,
       "bbslist.net: file name too long"},
      {"EnterDeviceFailing", Operation::kEnterDirectory, EIO, ErrorNumber::kDeviceIoError,
       "bbslist.net: input/output error"},
  };
  const std::string name = "bbslist.net";
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new pair for each row, so that planted errors do not carry over to the next.
    MemoryFileSystem file_system;
    Files files(file_system);
    if (c.injected_errno != 0) {
      // The file is made to exist, so the planted error is what refuses the call and not a missing
      // name.
      file_system.files[name] = "A\r\n";
      // The same code goes into all four tables, which leaves the choice of operation to the
      // switch below.
      file_system.open_errors[name] = c.injected_errno;
      file_system.create_errors[name] = c.injected_errno;
      file_system.delete_errors[name] = c.injected_errno;
      file_system.directory_errors[name] = c.injected_errno;
    }
    const auto act = [&] {
      switch (c.operation) {
        case Operation::kOpen:
          files.OpenForReading(name, Site::kOpenNodeList);
          break;
        case Operation::kCreate:
          CreateForWriting(files, name, Site::kOpenNodeList);
          break;
        case Operation::kCreateFresh:
          files.CreateFresh(name, Site::kOpenNodeList);
          break;
        case Operation::kDelete:
          files.Delete(name, Site::kOpenNodeList);
          break;
        case Operation::kEnterDirectory:
          files.EnterDirectory(name, Site::kOpenNodeList);
          break;
      }
    };
    // The rows share one site, even for deleting and entering: Files must pass on what the caller
    // gave it, not pick a site by operation.
    ExpectFailure(act, c.expected_number, Site::kOpenNodeList, c.expected_reason);
  }
}

// The lock of the run directory: held, taken by another run, or not kept by the file system.
TEST_F(FilesTest, LockOfTheRunDirectory) {
  // Empty text means that the lock is held, which the flag on the next line confirms.
  EXPECT_EQ(files_.LockRunDirectory("net_tree.txt", Site::kLockRunDirectory), "");
  EXPECT_TRUE(file_system_.run_directory_locked);
  // From here on each result is planted in turn; the same Files object is asked again, as it
  // remembers nothing of earlier answers.
  file_system_.lock_result = kLockedElsewhere;
  ExpectFailure([&] { files_.LockRunDirectory("net_tree.txt", Site::kLockRunDirectory); },
                ErrorNumber::kPermissionDenied, Site::kLockRunDirectory,
                "net_tree.txt: in use by another run");
  file_system_.lock_result = ENOLCK;
  EXPECT_EQ(files_.LockRunDirectory("net_tree.txt", Site::kLockRunDirectory),
            "no locks on this file system");
  file_system_.lock_result = EOPNOTSUPP;
  EXPECT_EQ(files_.LockRunDirectory("net_tree.txt", Site::kLockRunDirectory),
            "no locks on this file system");
  // A refused lock does not end the run: the reason comes back as words, without a file name in
  // front.
  file_system_.lock_result = EACCES;
  EXPECT_EQ(files_.LockRunDirectory("net_tree.txt", Site::kLockRunDirectory), "permission denied");
  // An error outside the tolerated ones is thrown, with "." standing for the run directory.
  file_system_.lock_result = EMFILE;
  ExpectFailure([&] { files_.LockRunDirectory("net_tree.txt", Site::kLockRunDirectory); },
                ErrorNumber::kTooManyFiles, Site::kLockRunDirectory, ".: too many open files");
}

// Only regular files are one file under two names: a device may stand under many.
TEST_F(FilesTest, OneFileUnderTwoNamesIsTold) {
  file_system_.files["bbslist.net"] = "list";
  // The output name leads to the input file, the case that has to be noticed before the output is
  // emptied.
  file_system_.links["net_tree.txt"] = "bbslist.net";
  // This link has a target that does not exist yet, so opening it for writing gives a file
  // different from the list.
  file_system_.links["other.txt"] = "elsewhere.txt";
  InputFile node_list = files_.OpenForReading("bbslist.net", Site::kOpenNodeList);
  const OutputFile same = files_.OpenForWriting("net_tree.txt", Site::kCreateTreeFile);
  const OutputFile other = files_.OpenForWriting("other.txt", Site::kCreateTreeFile);
  // The names differ, but the identities recorded at opening are those of one file.
  EXPECT_TRUE(same.IsSameFileAs(node_list));
  EXPECT_FALSE(other.IsSameFileAs(node_list));
  // Opening for writing has not emptied the file, so the list is still whole when the comparison
  // is made.
  EXPECT_EQ(file_system_.files.at("bbslist.net"), "list");
  EXPECT_FALSE(files_.IsStandardOutput(node_list));
  // Set after the files were opened: the handle that was told false a line above now gets true, as
  // standard output is looked at on each call.
  file_system_.standard_output = "net_tree.txt";
  EXPECT_TRUE(files_.IsStandardOutput(node_list));
  EXPECT_FALSE(files_.IsStandardOutput(other));
}

// The tree file may be published as a link, which is written through; a temporary file's name
// with a link planted on it gets a file of the program's own, and the link's target stays.
TEST_F(FilesTest, TreeFileFollowsALinkAndAFreshFileReplacesOne) {
  file_system_.links["net_tree.txt"] = "published/report.txt";
  file_system_.links["net_tree.tm0"] = "precious";
  file_system_.files["precious"] = "keep me";
  // The second temporary name is taken by something that is not a regular file; creating has to
  // replace it, just as it replaces the link on net_tree.tm0.
  file_system_.not_regular.insert("net_tree.tm1");
  OutputFile tree_file = CreateForWriting(files_, "net_tree.txt", Site::kCreateTreeFile);
  tree_file.WriteLine("report", Site::kWriteBanner);
  tree_file.Close(Site::kCloseTreeFile);
  for (const char* name : {"net_tree.tm0", "net_tree.tm1"}) {
    OutputFile own = files_.CreateFresh(name, Site::kCreateNodeDump);
    own.WriteLine("own", Site::kWriteNodeDump);
    own.Close(Site::kCloseNodeDump);
  }
  EXPECT_EQ(file_system_.files.at("published/report.txt"), "report\r\n");
  EXPECT_EQ(file_system_.files.at("precious"), "keep me");
  EXPECT_EQ(file_system_.files.at("net_tree.tm0"), "own\r\n");
  EXPECT_EQ(file_system_.files.at("net_tree.tm1"), "own\r\n");
  // The link of the published file is the one that remains; the link on net_tree.tm0 gave way to a
  // file.
  EXPECT_EQ(file_system_.links.size(), 1u);
  EXPECT_TRUE(file_system_.not_regular.empty());
}

TEST_F(FilesTest, DeleteRemovesTheFile) {
  file_system_.files["net_tree.tm0"] = "x";
  files_.Delete("net_tree.tm0", Site::kDeleteNodeDump);
  EXPECT_FALSE(file_system_.Exists("net_tree.tm0"));
  // The whole list is compared, so the deletion must have happened once and for this name alone.
  EXPECT_EQ(file_system_.deleted, std::vector<std::string>{"net_tree.tm0"});
}

TEST_F(FilesTest, DiskFullSurfacesAtClose) {
  // Four bytes fit before ENOSPC. The line has 8 with its CR LF, so "bann" is what reaches the
  // file.
  file_system_.write_faults["net_tree.txt"] = {.limit = 4, .error = ENOSPC};
  OutputFile tree_file = CreateForWriting(files_, "net_tree.txt", Site::kCreateTreeFile);
  // Succeeds in spite of the full disk: 8 bytes do not fill a batch, so nothing is handed to the
  // file yet.
  tree_file.WriteLine("banner", Site::kWriteBanner);
  ExpectFailure([&] { tree_file.Close(Site::kCloseTreeFile); }, ErrorNumber::kDiskFull,
                Site::kCloseTreeFile, "net_tree.txt: no space left on device");
  EXPECT_EQ(file_system_.files.at("net_tree.txt"), "bann");
  // The file is closed although closing failed: the trap finds nothing more to write.
  EXPECT_FALSE(tree_file.is_open());
  // The failed text was dropped with the batch; were it kept, this call would report the file a
  // second time.
  EXPECT_TRUE(files_.CloseAllAfterFailure().unclosed.empty());
  EXPECT_EQ(file_system_.files.at("net_tree.txt"), "bann");
}

TEST_F(FilesTest, DiskFullSurfacesAtTheWriteThatFlushes) {
  // Far less than one batch, so the first batch handed on already fails.
  file_system_.write_faults["net_tree.tm1"] = {.limit = 10, .error = ENOSPC};
  OutputFile keys = files_.CreateFresh("net_tree.tm1", Site::kCreateRouteKeys);
  const std::string key(100, ' ');
  ExpectFailure(
      [&] {
        for (int i = 0; i < 100000; ++i) keys.WriteLine(key, Site::kWriteRouteKey);
      },
      ErrorNumber::kDiskFull, Site::kWriteRouteKey, "net_tree.tm1: no space left on device");
  // The first 10 bytes went through, and nothing was written after the failure.
  EXPECT_EQ(file_system_.files.at("net_tree.tm1"), std::string(10, ' '));
}

TEST_F(FilesTest, LargeWritesReachTheFileBeforeClose) {
  OutputFile big = files_.CreateFresh("big.txt", Site::kCreateNodeDump);
  const std::string text(1000, 'x');
  // 200000 bytes pass through the 64 KiB batch, so it is handed on several times before the end.
  for (int i = 0; i < 200; ++i) big.Write(text, Site::kWriteNodeDump);
  // Asks for some bytes, not an exact number, so the test does not depend on where the batches are
  // cut.
  EXPECT_GT(file_system_.files.at("big.txt").size(), 0u);
  big.Close(Site::kCloseNodeDump);
  EXPECT_EQ(file_system_.files.at("big.txt"), std::string(200 * 1000, 'x'));
}

TEST_F(FilesTest, CloseAllAfterFailureKeepsWhatEachFileWasGiven) {
  file_system_.files["bbslist.net"] = "A\r\n";
  // An input file has nothing to write, but it must be closed with the others.
  InputFile node_list = files_.OpenForReading("bbslist.net", Site::kOpenNodeList);
  OutputFile tree_file = CreateForWriting(files_, "net_tree.txt", Site::kCreateTreeFile);
  tree_file.WriteLine("report", Site::kWriteTracingReport);
  {
    // A handle dropped without Close, as when a failure unwinds past it, leaves its file open.
    OutputFile tree_lines = files_.CreateFresh("net_tree.tm3", Site::kCreateTreeLineFile);
    tree_lines.WriteLine("tree line", Site::kWriteTreeLineFile);
  }
  // The line is still in the batch held by the OpenFile, which Files shares; the handle is gone
  // and nothing has been written.
  EXPECT_EQ(file_system_.files.at("net_tree.tm3"), "");
  OutputFile closed = files_.CreateFresh("net_tree.tm1", Site::kCreateRouteKeys);
  // A file closed in the ordinary way must neither be reported nor written again by the trap.
  closed.Close(Site::kCloseRouteKeys);

  EXPECT_TRUE(files_.CloseAllAfterFailure().unclosed.empty());
  EXPECT_EQ(file_system_.files.at("net_tree.tm3"), "tree line\r\n");
  EXPECT_EQ(file_system_.files.at("net_tree.txt"), "report\r\n");
  // Temporary files are kept after a failure, not deleted.
  EXPECT_TRUE(file_system_.deleted.empty());
  // The handles were not touched themselves; they see the closing through the OpenFile they share
  // with Files.
  EXPECT_FALSE(node_list.is_open());
  EXPECT_FALSE(tree_file.is_open());
}

TEST_F(FilesTest, LineThatFillsABatchIsHandedOnBeforeItsLineEnd) {
  // The text alone reaches the 64 KiB batch and fits the disk; its line end follows at closing,
  // where the full disk shows.
  file_system_.write_faults["net_tree.tm1"] = {.limit = 64 * 1024, .error = ENOSPC};
  OutputFile keys = files_.CreateFresh("net_tree.tm1", Site::kCreateRouteKeys);
  // 65536 bytes fill the batch and fit the limit exactly, so this call succeeds and leaves just
  // the CR LF gathered.
  keys.WriteLine(std::string(64 * 1024, 'k'), Site::kWriteRouteKey);
  ExpectFailure([&] { keys.Close(Site::kCloseRouteKeys); }, ErrorNumber::kDiskFull,
                Site::kCloseRouteKeys, "net_tree.tm1: no space left on device");
  // The text is whole; the 2 bytes of the line end are what the disk refused.
  EXPECT_EQ(file_system_.files.at("net_tree.tm1"), std::string(64 * 1024, 'k'));
}

// The trap is told which file it could not write whole, by the last write or by the close,
// and the other files are closed all the same.
TEST_F(FilesTest, CloseAllAfterFailureNamesFilesNotWrittenWhole) {
  // This file fails in its last write, the next one in the close itself: the two sources of
  // failure that OpenFile::Close joins into one result.
  file_system_.write_faults["net_tree.txt"] = {.limit = 3, .error = ENOSPC};
  file_system_.close_errors["net_tree.tm1"] = EIO;
  OutputFile tree_file = CreateForWriting(files_, "net_tree.txt", Site::kCreateTreeFile);
  tree_file.WriteLine("report", Site::kWriteTracingReport);
  OutputFile keys = files_.CreateFresh("net_tree.tm1", Site::kCreateRouteKeys);
  keys.WriteLine("    1", Site::kWriteRouteKey);
  OutputFile dump = files_.CreateFresh("net_tree.tm0", Site::kCreateNodeDump);
  dump.WriteLine("dump", Site::kWriteNodeDump);
  const ClosedAfterFailure closed = files_.CloseAllAfterFailure();
  const std::vector<UnclosedFile>& unclosed = closed.unclosed;
  // The third file closes well and is not listed. The others stand in the order in which they were
  // opened.
  ASSERT_EQ(unclosed.size(), 2u);
  EXPECT_EQ(unclosed[0].name, "net_tree.txt");
  EXPECT_EQ(unclosed[0].error, ENOSPC);
  EXPECT_EQ(unclosed[1].name, "net_tree.tm1");
  EXPECT_EQ(unclosed[1].error, EIO);
  EXPECT_EQ(file_system_.files.at("net_tree.txt"), "rep");
  // Opened last, after both failing files, so its text shows that the loop went on past them.
  EXPECT_EQ(file_system_.files.at("net_tree.tm0"), "dump\r\n");
  EXPECT_FALSE(file_system_.own_directory_exists);
  // One release was asked for, with the flag that marks a failed run.
  EXPECT_EQ(file_system_.releases, std::vector<bool>{true});
}

// A private directory that has to stay is named with what keeps it, after a failure and at
// the end of a run that went well; one that goes is not mentioned.
TEST_F(FilesTest, PrivateDirectoryThatStaysIsNamed) {
  // In the rows the names already taken in the run directory come before the foreign ones, while
  // the words put the foreign names first.
  struct Case {
    LeftInPrivateDirectory left;
    const char* words;
  };
  const Case cases[] = {
      {{".net_tree.Ab12Cd", {}, {}}, ""},
      {{".net_tree.Ab12Cd", {}, {"bbslist.net", "f"}},
       ".net_tree.Ab12Cd: kept, as it holds what is not the run's: bbslist.net, f"},
      {{".net_tree.Ab12Cd", {"net_tree.tm1"}, {}},
       ".net_tree.Ab12Cd: kept, as the run directory has net_tree.tm1 already"},
      {{".net_tree.Ab12Cd", {"net_tree.tm1", "net_tree.tm2"}, {"x"}},
       ".net_tree.Ab12Cd: kept, as it holds what is not the run's: x; and the run directory has "
       "net_tree.tm1, net_tree.tm2 already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    // Both ways of ending a run must give the same words; they differ in the flag passed to the
    // file system, checked below.
    for (const bool failed : {false, true}) {
      MemoryFileSystem file_system;
      Files files(file_system);
      file_system.left_behind = c.left;
      // Gives the run a temporary file before the release, closed so that the trap has no open
      // file to deal with.
      files.CreateFresh("net_tree.tm1", Site::kCreateRouteKeys).Close(Site::kCloseRouteKeys);
      const std::string words = failed ? files.CloseAllAfterFailure().left_behind
                                       : files.ReleaseOwnDirectory(Site::kReleaseOwnDirectory);
      EXPECT_EQ(words, c.words);
      EXPECT_EQ(file_system.releases, std::vector<bool>{failed});
    }
  }
}

// The text gathered so far reaches the file at once, and a failure to write it is the
// caller's; emptying is for a file not yet written.
TEST_F(FilesTest, FlushWritesTheGatheredTextOut) {
  file_system_.files["net_tree.txt"] = "old";
  OutputFile tree_file = files_.OpenForWriting("net_tree.txt", Site::kCreateTreeFile);
  // Opening alone leaves the old content; Empty on the next line is what removes it.
  EXPECT_EQ(file_system_.files.at("net_tree.txt"), "old");
  tree_file.Empty(Site::kCreateTreeFile);
  tree_file.WriteLine("banner", Site::kWriteBanner);
  // The banner has been gathered but not handed on, so the file is merely empty.
  EXPECT_EQ(file_system_.files.at("net_tree.txt"), "");
  tree_file.Flush(Site::kFlushTreeFile);
  EXPECT_EQ(file_system_.files.at("net_tree.txt"), "banner\r\n");
  // The 8 bytes already in the file count towards the limit, which leaves room for 2 of the 8
  // bytes that follow.
  file_system_.write_faults["net_tree.txt"] = {.limit = 10, .error = ENOSPC};
  tree_file.WriteLine("legend", Site::kWriteLegend);
  ExpectFailure([&] { tree_file.Flush(Site::kFlushTreeFile); }, ErrorNumber::kDiskFull,
                Site::kFlushTreeFile, "net_tree.txt: no space left on device");
}

// A file system whose one file fails to read.
class UnreadableFileSystem : public MemoryFileSystem {
 public:
  // The error beside the count is what tells this from the end of a file, which also gives 0
  // bytes.
  class FailingReader : public ByteReader {
   public:
    std::size_t Read(char* /*buffer*/, std::size_t /*size*/, int& error) override {
      error = EIO;
      return 0;
    }
    // Has to succeed: opening takes a stamp, and a failure there would be thrown before a line is
    // read.
    int Stamp(FileStamp& stamp) override {
      stamp = {};
      return 0;
    }
  };
  int OpenForReading(std::string_view, std::unique_ptr<ByteReader>& reader) override {
    reader = std::make_unique<FailingReader>();
    return 0;
  }
  // Both ways of opening lead to the failing reader, so line reading and the reading of own files
  // can be tested with one file system.
  int OpenOwnForReading(std::string_view name, std::unique_ptr<ByteReader>& reader) override {
    return OpenForReading(name, reader);
  }
};

// Goes through the four ways of reading: lines as strings, lines as views, the whole content and
// blocks.
TEST(FilesReadFailure, GivesTheMappedNumberAtTheCallersSite) {
  UnreadableFileSystem file_system;
  Files files(file_system);
  InputFile in = files.OpenForReading("net_tree.tm2", Site::kOpenSortResult);
  std::string line;
  ExpectFailure([&] { in.ReadLine(line, Site::kReadSortResult); }, ErrorNumber::kDeviceIoError,
                Site::kReadSortResult, "net_tree.tm2: input/output error");
  std::string_view view;
  // The same handle is read again after its failure, and again throws instead of reporting the end
  // of the file.
  ExpectFailure([&] { in.ReadLine(view, Site::kReadTreeLineFile); }, ErrorNumber::kDeviceIoError,
                Site::kReadTreeLineFile, "net_tree.tm2: input/output error");
  ExpectFailure(
      [&] {
        // Two different sites are passed, and the failure must carry the second one, as the
        // opening went well.
        files.ReadOwnAtMost("net_tree.tm2", 10, Site::kOpenSortResult, Site::kReadSortResult);
      },
      ErrorNumber::kDeviceIoError, Site::kReadSortResult, "net_tree.tm2: input/output error");
  ExpectFailure(
      [&] {
        files.ReadOwnInBlocks(
            "net_tree.tm2", 10, [](std::string_view) {}, Site::kOpenTreeLineFile,
            Site::kReadTreeLineFile);
      },
      ErrorNumber::kDeviceIoError, Site::kReadTreeLineFile, "net_tree.tm2: input/output error");
}

// A file system whose one file never ends: it hands out as many bytes as are asked for, a
// few at a time, and counts them.
class EndlessFileSystem : public MemoryFileSystem {
 public:
  class EndlessReader : public ByteReader {
   public:
    // The counter belongs to the file system, as the reader is gone when the reading method
    // returns.
    explicit EndlessReader(std::size_t& handed_out) : handed_out_(handed_out) {}
    std::size_t Read(char* buffer, std::size_t size, int& /*error*/) override {
      // Short reads of at most 7 bytes make the callers loop: 100001 bytes take 14285 reads of 7
      // and a last one of 6.
      const std::size_t count = std::min<std::size_t>(size, 7);
      std::fill_n(buffer, count, 'y');
      handed_out_ += count;
      return count;
    }
    int Stamp(FileStamp& stamp) override {
      stamp = {};
      return 0;
    }

   private:
    std::size_t& handed_out_;
  };
  int OpenOwnForReading(std::string_view, std::unique_ptr<ByteReader>& reader) override {
    reader = std::make_unique<EndlessReader>(handed_out);
    return 0;
  }

  std::size_t handed_out = 0;
};

TEST(FilesReadAtMost, ReadsNoMoreThanTheLimitOfAnEndlessFile) {
  // The file has no end, so a method that waited for a read of 0 bytes would not return; the limit
  // alone has to stop it.
  EndlessFileSystem file_system;
  Files files(file_system);
  EXPECT_EQ(
      files.ReadOwnAtMost("net_tree.tm2", 100001, Site::kOpenSortResult, Site::kReadSortResult)
          .text(),
      std::string(100001, 'y'));
  // Exactly the limit was taken from the reader, with no extra read to look for an end.
  EXPECT_EQ(file_system.handed_out, 100001u);
  std::size_t taken = 0;
  files.ReadOwnInBlocks(
      "net_tree.tm2", 100001, [&](std::string_view block) { taken += block.size(); },
      Site::kOpenSortResult, Site::kReadSortResult);
  EXPECT_EQ(taken, 100001u);
  // The counter runs on from the first method, so twice 100001 shows that the second one took no
  // more than its limit either.
  EXPECT_EQ(file_system.handed_out, 200002u);
}

// Block by block, a file gives what ReadOwnAtMost gives, up to the same limit, in blocks of at
// most 64 KiB, and fails as it does.
TEST_F(FilesTest, ReadInBlocksGivesWhatReadAtMostGives) {
  // 200008 bytes, with mixed line ends and a 0x1A near the end that must pass through untouched.
  file_system_.files["keys"] = std::string(200000, 'k') + "b\r\na\n\x1A\r\n";
  // The limits cover nothing at all, less than a block, exactly one block, one byte more, a cut
  // within the last 8 bytes, one byte past the size, and far past it.
  for (const std::size_t limit : {0u, 3u, 65536u, 65537u, 200003u, 200009u, 1000000u}) {
    SCOPED_TRACE(limit);
    std::string gathered;
    files_.ReadOwnInBlocks(
        "keys", limit,
        [&](std::string_view block) {
          // The end of the file must not show up as an empty block, and with limit 0 this function
          // is not called.
          EXPECT_FALSE(block.empty());
          EXPECT_LE(block.size(), 65536u);
          // Copies the bytes, as the block is used again for the next read.
          gathered += block;
        },
        Site::kOpenSortResult, Site::kReadSortResult);
    EXPECT_EQ(
        gathered,
        files_.ReadOwnAtMost("keys", limit, Site::kOpenSortResult, Site::kReadSortResult).text());
  }
  // A missing file fails at the opening, so the failure carries the first of the two sites.
  ExpectFailure(
      [&] {
        files_.ReadOwnInBlocks(
            "gone", 10, [](std::string_view) {}, Site::kOpenTreeLineFile, Site::kReadTreeLineFile);
      },
      ErrorNumber::kFileNotFound, Site::kOpenTreeLineFile, "gone: no such file");
}

TEST_F(FilesTest, ReadAtMostGivesTheBytesAsTheyAreUpToTheLimit) {
  file_system_.files["keys"] = "b\r\na\n\x1A\r\n";
  // The limit of 100 is above the 8 bytes there are, so the result ends with the file. The bytes
  // after 0x1A are included and the line ends stay as they are.
  EXPECT_EQ(files_.ReadOwnAtMost("keys", 100, Site::kOpenSortResult, Site::kReadSortResult).text(),
            "b\r\na\n\x1A\r\n");
  // The limit counts bytes, line ends included: 3 gives "b" and its CR LF.
  EXPECT_EQ(files_.ReadOwnAtMost("keys", 3, Site::kOpenSortResult, Site::kReadSortResult).text(),
            "b\r\n");
  // With limit 0 the file is still opened, but nothing is read from it.
  EXPECT_EQ(files_.ReadOwnAtMost("keys", 0, Site::kOpenSortResult, Site::kReadSortResult).text(),
            "");
  ExpectFailure(
      [&] { files_.ReadOwnAtMost("gone", 10, Site::kOpenSortResult, Site::kReadSortResult); },
      ErrorNumber::kFileNotFound, Site::kOpenSortResult, "gone: no such file");
}

}  // namespace
}  // namespace net_tree
