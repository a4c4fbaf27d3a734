#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/expect_failure.h"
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
  EXPECT_EQ(file_system.CreateFresh("bbslist.net", writer), EISDIR);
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

// Writes `text` to a new file through `create` and closes it.
template <typename Create>
void WriteThrough(Create create, const char* text) {
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(create(writer), 0);
  EXPECT_EQ(writer->Write(text, std::char_traits<char>::length(text)), 0);
  EXPECT_EQ(writer->Close(), 0);
}

// Each kind of name that can be planted where a temporary file goes is replaced by a file of
// the program's own; what it pointed to, or shared its content with, is left alone, and the
// open never waits.
TEST_F(PosixFileSystemTest, FreshFileReplacesWhateverHadTheName) {
  ASSERT_EQ(mkdir("elsewhere", 0755), 0);
  WriteFile("elsewhere/target", "precious");
  struct Planted {
    const char* name;
    int (*plant)(const char* name);
  };
  const Planted planted[] = {
      {"symbolic link", [](const char* name) { return symlink("elsewhere/target", name); }},
      {"dangling link", [](const char* name) { return symlink("elsewhere/new", name); }},
      {"hard link", [](const char* name) { return link("elsewhere/target", name); }},
      {"FIFO", [](const char* name) { return mkfifo(name, 0644); }},
      {"read-only file",
       [](const char* name) {
         const int fd = open(name, O_WRONLY | O_CREAT, 0444);
         return fd < 0 ? -1 : close(fd);
       }},
  };
  PosixFileSystem file_system;
  for (const Planted& p : planted) {
    SCOPED_TRACE(p.name);
    ASSERT_EQ(p.plant("net_tree.tm1"), 0);
    WriteThrough([&](auto& writer) { return file_system.CreateFresh("net_tree.tm1", writer); },
                 "own");
    struct stat status {};
    ASSERT_EQ(lstat("net_tree.tm1", &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_nlink, 1u);
    EXPECT_EQ(ReadFile("net_tree.tm1"), "own");
    EXPECT_EQ(ReadFile("elsewhere/target"), "precious");
    EXPECT_EQ(ReadFile("elsewhere/new"), "(missing)");
    ASSERT_EQ(file_system.Delete("net_tree.tm1"), 0);
  }
}

// An operator may publish the tree file as a link to a file elsewhere, or send it to a device.
TEST_F(PosixFileSystemTest, TreeFileIsWrittenThroughALinkAndToADevice) {
  ASSERT_EQ(mkdir("published", 0755), 0);
  WriteFile("published/report.txt", "last week's report");
  ASSERT_EQ(symlink("published/report.txt", "net_tree.txt"), 0);
  PosixFileSystem file_system;
  WriteThrough([&](auto& writer) { return file_system.CreateForWriting("net_tree.txt", writer); },
               "new");
  EXPECT_EQ(ReadFile("published/report.txt"), "new");

  ASSERT_EQ(unlink("net_tree.txt"), 0);
  ASSERT_EQ(symlink("/dev/null", "net_tree.txt"), 0);
  WriteThrough([&](auto& writer) { return file_system.CreateForWriting("net_tree.txt", writer); },
               "gone");
}

TEST_F(PosixFileSystemTest, TreeFileLockedElsewhereIsLeftAsItWasUntilTheLockGoes) {
  WriteFile("net_tree.txt", "the other run's report");
  const int other_run = open("net_tree.txt", O_RDONLY);
  ASSERT_GE(other_run, 0);
  ASSERT_EQ(flock(other_run, LOCK_EX), 0);
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  EXPECT_EQ(file_system.CreateForWriting("net_tree.txt", writer), kLockedElsewhere);
  EXPECT_EQ(writer, nullptr);
  EXPECT_EQ(ReadFile("net_tree.txt"), "the other run's report");

  close(other_run);
  ASSERT_EQ(file_system.CreateForWriting("net_tree.txt", writer), 0);
  EXPECT_EQ(ReadFile("net_tree.txt"), "");
  // Held while the writer is open: another open of the file cannot take it.
  const int next_run = open("net_tree.txt", O_RDONLY);
  ASSERT_GE(next_run, 0);
  EXPECT_NE(flock(next_run, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(errno, EWOULDBLOCK);
  EXPECT_EQ(writer->Close(), 0);
  EXPECT_EQ(flock(next_run, LOCK_EX | LOCK_NB), 0);
  close(next_run);
}

TEST_F(PosixFileSystemTest, TreeFileThatIsAFifoWithoutAReaderFailsAtOnce) {
  ASSERT_EQ(mkfifo("net_tree.txt", 0644), 0);
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  EXPECT_EQ(file_system.CreateForWriting("net_tree.txt", writer), ENXIO);
}

// A FIFO, a device or a socket is refused at once, without waiting for a writer or reading
// what a device would give without end.
TEST_F(PosixFileSystemTest, OnlyARegularFileIsRead) {
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", "device"), 0);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "socket");
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  PosixFileSystem file_system;
  for (const char* name : {"fifo", "device", "socket"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<ByteReader> reader;
    EXPECT_EQ(file_system.OpenForReading(name, reader), kNotARegularFile);
    EXPECT_EQ(reader, nullptr);
  }
  close(listener);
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

// What another process does to a file while it is read: it adds to it (the size changes), or
// writes over it in place (the size stays, the modification time moves).
enum class Change { kAppended, kRewrittenInPlace };

void ChangeFile(const std::string& name, Change change) {
  const int fd = open(name.c_str(), change == Change::kAppended ? O_WRONLY | O_APPEND : O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "x", 1), 1);
  close(fd);
}

TEST_F(PosixFileSystemTest, AFileWrittenToWhileItIsReadIsSeenToHaveChanged) {
  for (const Change change : {Change::kAppended, Change::kRewrittenInPlace}) {
    SCOPED_TRACE(change == Change::kAppended ? "appended" : "rewritten in place");
    WriteFile("bbslist.net", "first\r\n!EOF\r\n");
    // Written long ago, so that a write now moves its time whatever the clock's grain.
    const timespec long_ago[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "bbslist.net", long_ago, 0), 0);
    PosixFileSystem file_system;
    Files files(file_system);
    InputFile node_list = files.OpenForReading("bbslist.net", Site::kOpenNodeList);
    std::string line;
    while (node_list.ReadLine(line, Site::kReadNextNodeLine)) {
    }
    EXPECT_NO_THROW(node_list.CheckUnchangedSinceOpen(Site::kNodeListChanged));
    ChangeFile("bbslist.net", change);
    ExpectFailure([&] { node_list.CheckUnchangedSinceOpen(Site::kNodeListChanged); },
                  ErrorNumber::kDeviceIoError, Site::kNodeListChanged,
                  "bbslist.net: changed while it was read; run again");
  }
}

}  // namespace
}  // namespace net_tree
