#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/in_temp_directory.h"

namespace net_tree {
namespace {

using PosixFileSystemTest = InTempDirectory;

TEST_F(PosixFileSystemTest, WritesReadsAndDeletesByRelativeName) {
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.CreateForWriting("net_tree.tm0", writer), 0);
  EXPECT_EQ(writer->Write("a\r\n\xC4\x1A", 5), 0);
  EXPECT_EQ(writer->Close(), 0);
  EXPECT_EQ(ReadFile("net_tree.tm0"), "a\r\n\xC4\x1A");

  std::unique_ptr<ByteReader> reader;
  ASSERT_EQ(file_system.OpenForReading("net_tree.tm0", reader), 0);
  char buffer[16] = {};
  int error = 0;
  EXPECT_EQ(reader->Read(buffer, sizeof buffer, error), 5u);
  EXPECT_EQ(std::string(buffer, 5), "a\r\n\xC4\x1A");
  EXPECT_EQ(reader->Read(buffer, sizeof buffer, error), 0u);
  EXPECT_EQ(error, 0);
  reader.reset();

  EXPECT_EQ(file_system.Delete("net_tree.tm0"), 0);
  EXPECT_EQ(file_system.OpenForReading("net_tree.tm0", reader), ENOENT);
  EXPECT_EQ(file_system.Delete("net_tree.tm0"), ENOENT);
}

TEST_F(PosixFileSystemTest, CreatingEmptiesAnExistingFile) {
  WriteFile("net_tree.txt", "old content");
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.CreateForWriting("net_tree.txt", writer), 0);
  EXPECT_EQ(writer->Write("new", 3), 0);
  EXPECT_EQ(writer->Close(), 0);
  EXPECT_EQ(ReadFile("net_tree.txt"), "new");
}

TEST_F(PosixFileSystemTest, DirectoryIsRefused) {
  ASSERT_EQ(mkdir("bbslist.net", 0755), 0);
  PosixFileSystem file_system;
  std::unique_ptr<ByteReader> reader;
  std::unique_ptr<ByteWriter> writer;
  EXPECT_EQ(file_system.OpenForReading("bbslist.net", reader), EISDIR);
  EXPECT_EQ(reader, nullptr);
  EXPECT_EQ(file_system.CreateForWriting("bbslist.net", writer), EISDIR);
  EXPECT_EQ(writer, nullptr);
}

TEST_F(PosixFileSystemTest, EnteredDirectoryHoldsTheFilesNamedAfterwards) {
  ASSERT_EQ(mkdir("list", 0755), 0);
  WriteFile("list/bbslist.net", "in list");
  WriteFile("plain", "");
  PosixFileSystem file_system;
  EXPECT_EQ(file_system.EnterDirectory("missing"), ENOENT);
  EXPECT_EQ(file_system.EnterDirectory("plain"), ENOTDIR);
  ASSERT_EQ(file_system.EnterDirectory("list"), 0);
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.CreateForWriting("net_tree.txt", writer), 0);
  EXPECT_EQ(writer->Close(), 0);
  EXPECT_EQ(ReadFile("bbslist.net"), "in list");
  EXPECT_EQ(ReadFile(directory_ / "list" / "net_tree.txt"), "");
}

TEST_F(PosixFileSystemTest, ReadOnlyFileCannotBeCreated) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  WriteFile("net_tree.txt", "kept");
  ASSERT_EQ(chmod("net_tree.txt", 0444), 0);
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  EXPECT_EQ(file_system.CreateForWriting("net_tree.txt", writer), EACCES);
  EXPECT_EQ(ReadFile("net_tree.txt"), "kept");
}

TEST_F(PosixFileSystemTest, FilesReadTheLinesOfADiskFile) {
  WriteFile("bbslist.net", "first\r\n\nsecond\r\r\n!EOF");
  PosixFileSystem file_system;
  Files files(file_system);
  InputFile node_list = files.OpenForReading("bbslist.net", Site::kOpenNodeList);
  std::vector<std::string> lines;
  std::string line;
  while (node_list.ReadLine(line, Site::kReadNextNodeLine)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "!EOF"}));
  EXPECT_TRUE(node_list.AtEnd(Site::kReadNextNodeLine));
  node_list.Close(Site::kCloseNodeList);
}

}  // namespace
}  // namespace net_tree
