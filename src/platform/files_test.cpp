#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/memory_platform.h"
#include "platform/platform.h"

namespace net_tree {
namespace {

// Runs `action` and returns the Failure it throws; fails the test when it throws none.
template <typename Action>
Failure CaughtFailure(Action action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure;
  }
  ADD_FAILURE() << "no Failure thrown";
  return Failure(ErrorNumber::kDeviceIoError, Site::kWriteTree, "none");
}

void ExpectFailure(const Failure& failure, int number, Site site, const std::string& reason) {
  EXPECT_EQ(static_cast<int>(failure.error_number()), number);
  EXPECT_EQ(failure.site(), site);
  EXPECT_EQ(failure.reason(), reason);
}

class FilesTest : public ::testing::Test {
 protected:
  MemoryFileSystem file_system_;
  Files files_{file_system_};
};

TEST_F(FilesTest, WrittenLinesEndWithCrLf) {
  files_.CreateForWriting(Slot::k2, "out.txt", Site::kCreateNodeDump);
  files_.WriteLine(Slot::k2, "one", Site::kWriteNodeDump);
  files_.Write(Slot::k2, "tw", Site::kWriteNodeDump);
  files_.Write(Slot::k2, "o", Site::kWriteNodeDump);
  files_.EndLine(Slot::k2, Site::kWriteNodeDump);
  files_.EndLine(Slot::k2, Site::kWriteNodeDump);
  files_.Close(Slot::k2, Site::kCloseNodeDump);
  EXPECT_EQ(file_system_.files.at("out.txt"), "one\r\ntwo\r\n\r\n");
}

TEST_F(FilesTest, CreatingEmptiesAnExistingFile) {
  file_system_.files["out.txt"] = "old";
  files_.CreateForWriting(Slot::k1, "out.txt", Site::kCreateRouteKeys);
  files_.Close(Slot::k1, Site::kCloseRouteKeys);
  EXPECT_EQ(file_system_.files.at("out.txt"), "");
}

TEST_F(FilesTest, WrittenFileReadsBackLineByLine) {
  files_.CreateForWriting(Slot::k2, "net_tree.tm3", Site::kCreateTreeLineFile);
  files_.WriteLine(Slot::k2, "    1", Site::kWriteTreeLineFile);
  files_.WriteLine(Slot::k2, "", Site::kWriteTreeLineFile);
  files_.WriteLine(Slot::k2, " \xC3\xC4\xC4  2", Site::kWriteTreeLineFile);
  files_.Close(Slot::k2, Site::kCloseTreeLineFileOut);

  files_.OpenForReading(Slot::k1, "net_tree.tm3", Site::kOpenTreeLineFile);
  EXPECT_FALSE(files_.AtEnd(Slot::k1, Site::kReadTreeLineFile));
  EXPECT_EQ(files_.ReadLine(Slot::k1, Site::kReadTreeLineFile), "    1");
  EXPECT_EQ(files_.ReadLine(Slot::k1, Site::kReadTreeLineFile), "");
  EXPECT_FALSE(files_.AtEnd(Slot::k1, Site::kReadTreeLineFile));
  EXPECT_EQ(files_.ReadLine(Slot::k1, Site::kReadTreeLineFile), " \xC3\xC4\xC4  2");
  EXPECT_TRUE(files_.AtEnd(Slot::k1, Site::kReadTreeLineFile));
  files_.Close(Slot::k1, Site::kCloseTreeLineFileIn);
}

TEST_F(FilesTest, ReusedLineStringTakesEachLineWhole) {
  file_system_.files["net_tree.tm2"] = "    1    2    3\r\n    1\r\n\r\n    1    4";
  files_.OpenForReading(Slot::k1, "net_tree.tm2", Site::kOpenSortedRoutes);
  std::string line = "left over from before";
  files_.ReadLineInto(Slot::k1, line, Site::kReadSortedRoute);
  EXPECT_EQ(line, "    1    2    3");
  ASSERT_TRUE(files_.ReadLineIfAny(Slot::k1, line, Site::kReadSortedRoute));
  EXPECT_EQ(line, "    1");
  ASSERT_TRUE(files_.ReadLineIfAny(Slot::k1, line, Site::kReadSortedRoute));
  EXPECT_EQ(line, "");
  files_.ReadLineInto(Slot::k1, line, Site::kReadSortedRoute);
  EXPECT_EQ(line, "    1    4");
  EXPECT_FALSE(files_.ReadLineIfAny(Slot::k1, line, Site::kReadSortedRoute));
  EXPECT_TRUE(files_.AtEnd(Slot::k1, Site::kReadSortedRoute));
  ExpectFailure(
      CaughtFailure([&] { files_.ReadLineInto(Slot::k1, line, Site::kReadTreeLineFile); }), 62,
      Site::kReadTreeLineFile, "net_tree.tm2: read past the end of the file");
}

TEST_F(FilesTest, ReadingPastTheEndFailsAtTheCallersSite) {
  file_system_.files["bbslist.net"] = "A\r\n";
  files_.OpenForReading(Slot::k1, "bbslist.net", Site::kOpenNodeList);
  EXPECT_EQ(files_.ReadLine(Slot::k1, Site::kReadFirstNodeLine), "A");
  ExpectFailure(CaughtFailure([&] { files_.ReadLine(Slot::k1, Site::kReadNextNodeLine); }), 62,
                Site::kReadNextNodeLine, "bbslist.net: read past the end of the file");
}

TEST_F(FilesTest, EmptyFileFailsOnTheFirstRead) {
  file_system_.files["bbslist.net"] = "";
  files_.OpenForReading(Slot::k1, "bbslist.net", Site::kOpenNodeList);
  EXPECT_TRUE(files_.AtEnd(Slot::k1, Site::kReadFirstNodeLine));
  ExpectFailure(CaughtFailure([&] { files_.ReadLine(Slot::k1, Site::kReadFirstNodeLine); }), 62,
                Site::kReadFirstNodeLine, "bbslist.net: read past the end of the file");
}

// A file saved with LF line ends reads as one long line; the failure says so.
TEST_F(FilesTest, ReadingPastTheEndOfAnLfOnlyFileNamesItsLineEnds) {
  file_system_.files["bbslist.net"] = "A\nB\n";
  files_.OpenForReading(Slot::k1, "bbslist.net", Site::kOpenNodeList);
  std::string line;
  files_.ReadLineInto(Slot::k1, line, Site::kReadFirstNodeLine);
  EXPECT_EQ(line, "A\nB\n");
  ExpectFailure(
      CaughtFailure([&] { files_.ReadLineInto(Slot::k1, line, Site::kReadNextNodeLine); }), 62,
      Site::kReadNextNodeLine,
      "bbslist.net: read past the end of the file; this file has LF line ends only, and "
      "lines must end in CR or CR LF");
}

enum class Operation { kOpen, kCreate, kDelete };

struct RefusalCase {
  const char* name;
  Operation operation;
  int injected_errno;  // 0: the file is simply missing
  int expected_number;
  const char* expected_reason;
};

TEST_F(FilesTest, RefusalsGiveMappedNumbersAndReasons) {
  const RefusalCase cases[] = {
      {"OpenMissing", Operation::kOpen, 0, 53, "bbslist.net: no such file"},
      {"OpenRefused", Operation::kOpen, EACCES, 75, "bbslist.net: permission denied"},
      {"OpenDirectory", Operation::kOpen, EISDIR, 75, "bbslist.net: is a directory"},
      {"OpenTooMany", Operation::kOpen, EMFILE, 67, "bbslist.net: too many open files"},
      {"CreateRefused", Operation::kCreate, EACCES, 75, "bbslist.net: permission denied"},
      {"CreateDiskFull", Operation::kCreate, ENOSPC, 61, "bbslist.net: no space left on device"},
      {"CreateTooMany", Operation::kCreate, ENFILE, 67, "bbslist.net: too many open files"},
      {"DeleteMissing", Operation::kDelete, 0, 53, "bbslist.net: no such file"},
      {"DeleteRefused", Operation::kDelete, EPERM, 75, "bbslist.net: permission denied"},
  };
  const std::string name = "bbslist.net";
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem file_system;
    Files files(file_system);
    if (c.injected_errno != 0) {
      file_system.files[name] = "A\r\n";
      file_system.open_errors[name] = c.injected_errno;
      file_system.create_errors[name] = c.injected_errno;
      file_system.delete_errors[name] = c.injected_errno;
    }
    const Failure failure = CaughtFailure([&] {
      switch (c.operation) {
        case Operation::kOpen:
          files.OpenForReading(Slot::k1, name, Site::kOpenNodeList);
          break;
        case Operation::kCreate:
          files.CreateForWriting(Slot::k1, name, Site::kOpenNodeList);
          break;
        case Operation::kDelete:
          files.Delete(name, Site::kOpenNodeList);
          break;
      }
    });
    ExpectFailure(failure, c.expected_number, Site::kOpenNodeList, c.expected_reason);
  }
}

TEST_F(FilesTest, FailedOpenLeavesTheSlotFree) {
  file_system_.files["bbslist.net"] = "A\r\n";
  file_system_.open_errors["bbslist.net"] = EMFILE;
  EXPECT_THROW(files_.OpenForReading(Slot::k1, "bbslist.net", Site::kOpenNodeList), Failure);
  files_.OpenForReading(Slot::k1, "bbslist.net", Site::kOpenNodeList);
  EXPECT_EQ(files_.ReadLine(Slot::k1, Site::kReadFirstNodeLine), "A");
}

TEST_F(FilesTest, DeleteRemovesTheFile) {
  file_system_.files["net_tree.tm0"] = "x";
  files_.Delete("net_tree.tm0", Site::kDeleteNodeDump);
  EXPECT_FALSE(file_system_.Exists("net_tree.tm0"));
  EXPECT_EQ(file_system_.deleted, std::vector<std::string>{"net_tree.tm0"});
}

TEST_F(FilesTest, DiskFullSurfacesAtClose) {
  file_system_.write_faults["net_tree.txt"] = {.limit = 4, .error = ENOSPC};
  files_.CreateForWriting(kTreeFileSlot, "net_tree.txt", Site::kCreateTreeFile);
  files_.WriteLine(kTreeFileSlot, "banner", Site::kWriteBanner);
  ExpectFailure(CaughtFailure([&] { files_.Close(kTreeFileSlot, Site::kCloseTreeFile); }), 61,
                Site::kCloseTreeFile, "net_tree.txt: no space left on device");
  EXPECT_EQ(file_system_.files.at("net_tree.txt"), "bann");
  // The slot is free again although closing failed.
  files_.CreateForWriting(kTreeFileSlot, "other.txt", Site::kCreateTreeFile);
}

TEST_F(FilesTest, DiskFullSurfacesAtTheWriteThatFlushes) {
  file_system_.write_faults["net_tree.tm1"] = {.limit = 10, .error = ENOSPC};
  files_.CreateForWriting(Slot::k1, "net_tree.tm1", Site::kCreateRouteKeys);
  const std::string key(100, ' ');
  const Failure failure = CaughtFailure([&] {
    for (int i = 0; i < 100000; ++i) files_.WriteLine(Slot::k1, key, Site::kWriteRouteKey);
  });
  ExpectFailure(failure, 61, Site::kWriteRouteKey, "net_tree.tm1: no space left on device");
  EXPECT_EQ(file_system_.files.at("net_tree.tm1"), std::string(10, ' '));
}

TEST_F(FilesTest, LargeWritesReachTheFileBeforeClose) {
  files_.CreateForWriting(Slot::k2, "big.txt", Site::kCreateNodeDump);
  const std::string text(1000, 'x');
  for (int i = 0; i < 200; ++i) files_.Write(Slot::k2, text, Site::kWriteNodeDump);
  EXPECT_GT(file_system_.files.at("big.txt").size(), 0u);
  files_.Close(Slot::k2, Site::kCloseNodeDump);
  EXPECT_EQ(file_system_.files.at("big.txt"), std::string(200 * 1000, 'x'));
}

TEST_F(FilesTest, CloseAllAfterFailureKeepsWhatWasWritten) {
  file_system_.files["bbslist.net"] = "A\r\n";
  files_.OpenForReading(Slot::k1, "bbslist.net", Site::kOpenNodeList);
  files_.CreateForWriting(Slot::k2, "net_tree.tm3", Site::kCreateTreeLineFile);
  files_.CreateForWriting(kTreeFileSlot, "net_tree.txt", Site::kCreateTreeFile);
  files_.WriteLine(Slot::k2, "tree line", Site::kWriteTreeLineFile);
  files_.WriteLine(kTreeFileSlot, "report", Site::kWriteTracingReport);
  files_.CloseAllAfterFailure();
  EXPECT_EQ(file_system_.files.at("net_tree.tm3"), "tree line\r\n");
  EXPECT_EQ(file_system_.files.at("net_tree.txt"), "report\r\n");
  EXPECT_TRUE(file_system_.deleted.empty());
  // Every slot is free afterwards.
  files_.OpenForReading(Slot::k1, "bbslist.net", Site::kOpenNodeList);
  files_.CreateForWriting(Slot::k2, "a", Site::kCreateTreeLineFile);
  files_.CreateForWriting(kTreeFileSlot, "b", Site::kCreateTreeFile);
}

TEST_F(FilesTest, LineThatFillsABatchIsHandedOnBeforeItsLineEnd) {
  // The text alone reaches the 64 KiB batch and fits the disk; its line end follows at closing,
  // where the full disk shows.
  file_system_.write_faults["net_tree.tm1"] = {.limit = 64 * 1024, .error = ENOSPC};
  files_.CreateForWriting(Slot::k1, "net_tree.tm1", Site::kCreateRouteKeys);
  files_.WriteLine(Slot::k1, std::string(64 * 1024, 'k'), Site::kWriteRouteKey);
  ExpectFailure(CaughtFailure([&] { files_.Close(Slot::k1, Site::kCloseRouteKeys); }), 61,
                Site::kCloseRouteKeys, "net_tree.tm1: no space left on device");
  EXPECT_EQ(file_system_.files.at("net_tree.tm1"), std::string(64 * 1024, 'k'));
}

TEST_F(FilesTest, CloseAllAfterFailurePassesOverAFullDisk) {
  file_system_.write_faults["net_tree.txt"] = {.limit = 3, .error = ENOSPC};
  files_.CreateForWriting(kTreeFileSlot, "net_tree.txt", Site::kCreateTreeFile);
  files_.WriteLine(kTreeFileSlot, "report", Site::kWriteTracingReport);
  files_.CloseAllAfterFailure();
  EXPECT_EQ(file_system_.files.at("net_tree.txt"), "rep");
}

// A file system whose one file fails to read.
class UnreadableFileSystem : public FileSystem {
 public:
  class FailingReader : public ByteReader {
   public:
    std::size_t Read(char* /*buffer*/, std::size_t /*size*/, int& error) override {
      error = EIO;
      return 0;
    }
  };
  int OpenForReading(std::string_view, std::unique_ptr<ByteReader>& reader) override {
    reader = std::make_unique<FailingReader>();
    return 0;
  }
  int CreateForWriting(std::string_view, std::unique_ptr<ByteWriter>&) override { return EROFS; }
  int Delete(std::string_view) override { return EROFS; }
};

TEST(FilesReadFailure, ReadErrorGivesTheMappedNumberAtTheCallersSite) {
  UnreadableFileSystem file_system;
  Files files(file_system);
  files.OpenForReading(Slot::k1, "net_tree.tm2", Site::kOpenSortedRoutes);
  ExpectFailure(CaughtFailure([&] { files.ReadLine(Slot::k1, Site::kReadSortedRoute); }), 57,
                Site::kReadSortedRoute, "net_tree.tm2: input/output error");
  ExpectFailure(CaughtFailure([&] { files.AtEnd(Slot::k1, Site::kTreeLineCount); }), 57,
                Site::kTreeLineCount, "net_tree.tm2: input/output error");
  std::string line;
  ExpectFailure(
      CaughtFailure([&] { files.ReadLineIfAny(Slot::k1, line, Site::kReadTreeLineFile); }), 57,
      Site::kReadTreeLineFile, "net_tree.tm2: input/output error");
  ExpectFailure(CaughtFailure([&] { files.ReadLineInto(Slot::k1, line, Site::kReadNextNodeLine); }),
                57, Site::kReadNextNodeLine, "net_tree.tm2: input/output error");
}

TEST(WriteReport, GoesToTheConsoleAndThenToTheTreeFile) {
  MemoryPlatform memory;
  memory.files.CreateForWriting(kTreeFileSlot, "net_tree.txt", Site::kCreateTreeFile);
  memory.console.Write("before ");
  WriteReport(memory.platform, "Node 7 has no server", Site::kWriteValidationReport);
  memory.files.Close(kTreeFileSlot, Site::kCloseTreeFile);
  EXPECT_EQ(memory.console.text, "before Node 7 has no server\n");
  EXPECT_EQ(memory.file_system.files.at("net_tree.txt"), "Node 7 has no server\r\n");
}

}  // namespace
}  // namespace net_tree
