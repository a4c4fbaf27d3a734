#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/testing/expect_failure.h"
#include "platform/testing/in_temp_directory.h"

namespace net_tree {
namespace {

using PosixFiles = InTempDirectory;

// The names of the run's own directories in the run directory.
std::vector<std::string> OwnDirectoriesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename();
    if (name.starts_with(".net_tree.")) names.push_back(name);
  }
  return names;
}

// Writes `text` to a new file through `create` and closes it.
template <typename Create>
void WriteThrough(Create create, const char* text) {
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(create(writer), 0);
  EXPECT_EQ(writer->Write(text, std::char_traits<char>::length(text)), 0);
  EXPECT_EQ(writer->Close(), 0);
}

// Nothing kept from the release of the private directory.
int Release(PosixFileSystem& file_system, bool move_back = false) {
  LeftInPrivateDirectory left;
  const int error = file_system.ReleaseOwnDirectory(move_back, left);
  EXPECT_TRUE(left.empty()) << left.directory;
  return error;
}

// Makes the run directory one that the group may write too, where temporary files go to a
// private directory.
void LetTheGroupWrite(const std::filesystem::path& directory) {
  ASSERT_EQ(chmod(directory.c_str(), 0770), 0);
}

// A temporary file is made, read back and deleted where the temporary files live: the run
// directory itself where only its owner may write it, else a private directory of mode 0700
// that only exists until it is released, and then the run directory is not touched. The
// commands the program starts meanwhile work where the files are.
TEST_F(PosixFiles, TemporaryFilesLiveWhereNobodyElseCanNameThem) {
  for (const bool group_writes : {false, true}) {
    SCOPED_TRACE(group_writes ? "the group may write" : "only the owner may write");
    ASSERT_EQ(chmod(directory_.c_str(), group_writes ? 0770 : 0755), 0);
    PosixFileSystem file_system;
    std::unique_ptr<ByteWriter> writer;
    std::unique_ptr<ByteReader> reader;
    EXPECT_EQ(file_system.OpenOwnForReading("net_tree.tm0", reader), ENOENT);
    ASSERT_EQ(file_system.CreateFresh("net_tree.tm0", writer), 0);
    EXPECT_EQ(writer->Write("a\r\n\xC4\x1A", 5), 0);
    EXPECT_EQ(writer->Close(), 0);
    const std::vector<std::string> own = OwnDirectoriesIn(directory_);
    std::filesystem::path place = directory_;
    if (group_writes) {
      ASSERT_EQ(own.size(), 1u);
      EXPECT_EQ(own[0].size(), std::string(".net_tree.XXXXXX").size());
      place /= own[0];
      struct stat status {};
      ASSERT_EQ(lstat(place.c_str(), &status), 0);
      EXPECT_TRUE(S_ISDIR(status.st_mode));
      EXPECT_EQ(status.st_mode & 0777, 0700u);
      EXPECT_FALSE(std::filesystem::exists(directory_ / "net_tree.tm0"));
    } else {
      EXPECT_TRUE(own.empty());
    }
    EXPECT_EQ(std::filesystem::current_path(), place);
    EXPECT_EQ(ReadFile(place / "net_tree.tm0"), "a\r\n\xC4\x1A");

    ASSERT_EQ(file_system.OpenOwnForReading("net_tree.tm0", reader), 0);
    char buffer[16] = {};
    int error = 0;
    EXPECT_EQ(reader->Read(buffer, sizeof buffer, error), 5u);
    EXPECT_EQ(std::string(buffer, 5), "a\r\n\xC4\x1A");
    reader.reset();
    EXPECT_EQ(file_system.Delete("net_tree.tm0"), 0);
    EXPECT_EQ(file_system.OpenOwnForReading("net_tree.tm0", reader), ENOENT);
    EXPECT_EQ(file_system.Delete("net_tree.tm0"), ENOENT);

    EXPECT_EQ(Release(file_system), 0);
    EXPECT_TRUE(OwnDirectoriesIn(directory_).empty());
    EXPECT_EQ(std::filesystem::current_path(), directory_);
    EXPECT_EQ(Release(file_system), 0);
  }
}

// Within the place of the temporary files a link is never followed, and only a regular file
// is read.
TEST_F(PosixFiles, TemporaryFileThatIsALinkIsNotRead) {
  WriteFile("secret", "not for the run");
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.CreateFresh("net_tree.tm1", writer), 0);
  ASSERT_EQ(symlink((directory_ / "secret").c_str(), "net_tree.tm2"), 0);
  ASSERT_EQ(mkfifo("net_tree.tm3", 0600), 0);
  std::unique_ptr<ByteReader> reader;
  EXPECT_EQ(file_system.OpenOwnForReading("net_tree.tm2", reader), ELOOP);
  EXPECT_EQ(file_system.OpenOwnForReading("net_tree.tm3", reader), kNotARegularFile);
  EXPECT_EQ(reader, nullptr);
}

// What a failed run leaves in its private directory goes to the run directory only under the
// run's own names, only as regular files and only where the name is free; a link planted
// there stays as it is, and so does anything else put in the private directory, which then
// stays and is named with what it holds.
TEST_F(PosixFiles, OnlyTheRunsOwnFilesMoveBackToFreeNames) {
  LetTheGroupWrite(directory_);
  WriteFile("victim", "precious");
  WriteFile("bbslist.net", "the list");
  PosixFileSystem file_system;
  for (const char* name : {"net_tree.tm1", "net_tree.tm2"}) {
    WriteThrough([&](auto& writer) { return file_system.CreateFresh(name, writer); }, name);
  }
  // Planted while the run works, and what a command wrote where it ran.
  ASSERT_EQ(symlink("victim", (directory_ / "net_tree.tm1").c_str()), 0);
  WriteFile("bbslist.net", "PLANTED");
  ASSERT_EQ(mkfifo("net_tree.tm3", 0600), 0);
  const std::string private_directory = OwnDirectoriesIn(directory_).at(0);

  LeftInPrivateDirectory left;
  EXPECT_EQ(file_system.ReleaseOwnDirectory(true, left), 0);
  EXPECT_EQ(left.directory, private_directory);
  EXPECT_EQ(left.blocked, std::vector<std::string>{"net_tree.tm1"});
  std::sort(left.foreign.begin(), left.foreign.end());
  EXPECT_EQ(left.foreign, (std::vector<std::string>{"bbslist.net", "net_tree.tm3"}));
  EXPECT_EQ(std::filesystem::current_path(), directory_);
  EXPECT_EQ(ReadFile("net_tree.tm2"), "net_tree.tm2");
  EXPECT_TRUE(std::filesystem::is_symlink("net_tree.tm1"));
  EXPECT_EQ(ReadFile("victim"), "precious");
  EXPECT_EQ(ReadFile("bbslist.net"), "the list");
  EXPECT_EQ(ReadFile(private_directory + "/net_tree.tm1"), "net_tree.tm1");
  EXPECT_EQ(ReadFile(private_directory + "/bbslist.net"), "PLANTED");
  EXPECT_FALSE(std::filesystem::exists("net_tree.tm3"));
}

TEST_F(PosixFiles, OpeningToWriteLeavesTheFileUntilItIsEmptied) {
  WriteFile("net_tree.txt", "old content");
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.OpenForWriting("net_tree.txt", writer), 0);
  EXPECT_EQ(ReadFile("net_tree.txt"), "old content");
  EXPECT_EQ(writer->Empty(), 0);
  EXPECT_EQ(writer->Write("new", 3), 0);
  EXPECT_EQ(writer->Close(), 0);
  EXPECT_EQ(ReadFile(directory_ / "net_tree.txt"), "new");
}

struct stat StatusOf(const std::filesystem::path& name) {
  struct stat status {};
  EXPECT_EQ(lstat(name.c_str(), &status), 0) << name;
  return status;
}

// A plain tree file is replaced by a new file of its mode, so that it is never cut to length
// 0 and written again; a file of two names, and the target of a link, are written where they
// are, so that every name keeps showing the one file.
TEST_F(PosixFiles, TreeFileIsReplacedOnlyWhereNamesStayTheSame) {
  ASSERT_EQ(mkdir("elsewhere", 0755), 0);
  struct Case {
    const char* kind;
    void (*plant)();
    const char* other_name;  // another name of the file, or ""
    bool replaced;
  };
  const Case cases[] = {
      {"plain file", [] { WriteFile("net_tree.txt", "old report"); }, "", true},
      {"hard link",
       [] {
         WriteFile("net_tree.txt", "old report");
         ASSERT_EQ(link("net_tree.txt", "elsewhere/copy"), 0);
       },
       "elsewhere/copy", false},
      {"symbolic link",
       [] {
         WriteFile("elsewhere/report", "old report");
         ASSERT_EQ(symlink("elsewhere/report", "net_tree.txt"), 0);
       },
       "elsewhere/report", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(chdir(directory_.c_str()), 0);
    c.plant();
    ASSERT_EQ(chmod("net_tree.txt", 0640), 0);
    const struct stat before = StatusOf("net_tree.txt");
    PosixFileSystem file_system;
    std::unique_ptr<ByteWriter> writer;
    ASSERT_EQ(file_system.OpenForWriting("net_tree.txt", writer), 0);
    const FileIdentity opened = writer->Identity();
    EXPECT_EQ(writer->Empty(), 0);
    EXPECT_EQ(writer->Identity().IsSameRegularFile(opened), !c.replaced);
    EXPECT_EQ(writer->Write("new", 3), 0);
    EXPECT_EQ(writer->Close(), 0);
    EXPECT_EQ(Release(file_system), 0);

    const struct stat after = StatusOf(directory_ / "net_tree.txt");
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
    EXPECT_EQ(ReadFile(directory_ / "net_tree.txt"), "new");
    if (*c.other_name != '\0') {
      EXPECT_EQ(ReadFile(directory_ / c.other_name), "new");
    }
    EXPECT_TRUE(OwnDirectoriesIn(directory_).empty());
    std::filesystem::remove(directory_ / "net_tree.txt");
    if (*c.other_name != '\0') std::filesystem::remove(directory_ / c.other_name);
  }
}

// The tree file and the node list as one file, through a symbolic or a hard link, and a
// device under two names, which is no one file.
TEST_F(PosixFiles, IdentityTellsOneRegularFileUnderTwoNames) {
  WriteFile("bbslist.net", "list");
  WriteFile("other", "");
  ASSERT_EQ(symlink("bbslist.net", "symbolic"), 0);
  ASSERT_EQ(link("bbslist.net", "hard"), 0);
  PosixFileSystem file_system;
  std::unique_ptr<ByteReader> list;
  ASSERT_EQ(file_system.OpenForReading("bbslist.net", list), 0);
  for (const char* name : {"symbolic", "hard", "other", "/dev/null"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<ByteWriter> writer;
    ASSERT_EQ(file_system.OpenForWriting(name, writer), 0);
    const bool same = std::string_view(name) == "symbolic" || std::string_view(name) == "hard";
    EXPECT_EQ(writer->Identity().IsSameRegularFile(list->Identity()), same);
  }
  std::unique_ptr<ByteWriter> one;
  std::unique_ptr<ByteWriter> two;
  ASSERT_EQ(file_system.OpenForWriting("/dev/null", one), 0);
  ASSERT_EQ(file_system.OpenForWriting("/dev/null", two), 0);
  EXPECT_FALSE(one->Identity().IsSameRegularFile(two->Identity()));
  EXPECT_EQ(ReadFile("bbslist.net"), "list");
}

TEST_F(PosixFiles, DirectoryIsRefused) {
  ASSERT_EQ(mkdir("bbslist.net", 0755), 0);
  PosixFileSystem file_system;
  std::unique_ptr<ByteReader> reader;
  std::unique_ptr<ByteWriter> writer;
  EXPECT_EQ(file_system.OpenForReading("bbslist.net", reader), EISDIR);
  EXPECT_EQ(reader, nullptr);
  EXPECT_EQ(file_system.OpenForWriting("bbslist.net", writer), EISDIR);
  EXPECT_EQ(file_system.CreateFresh("bbslist.net", writer), EISDIR);
  EXPECT_EQ(file_system.ClearRunDirectoryName("bbslist.net"), EISDIR);
  EXPECT_EQ(writer, nullptr);
}

TEST_F(PosixFiles, EnteredDirectoryHoldsTheFilesNamedAfterwards) {
  ASSERT_EQ(mkdir("list", 0755), 0);
  WriteFile("list/bbslist.net", "in list");
  WriteFile("plain", "");
  PosixFileSystem file_system;
  EXPECT_EQ(file_system.EnterDirectory("missing"), ENOENT);
  EXPECT_EQ(file_system.EnterDirectory("plain"), ENOTDIR);
  ASSERT_EQ(file_system.EnterDirectory("list"), 0);
  std::unique_ptr<ByteWriter> writer;
  ASSERT_EQ(file_system.OpenForWriting("net_tree.txt", writer), 0);
  EXPECT_EQ(writer->Close(), 0);
  EXPECT_EQ(ReadFile("bbslist.net"), "in list");
  EXPECT_EQ(ReadFile(directory_ / "list" / "net_tree.txt"), "");
}

// Each kind of name that can be planted where a temporary file goes: in a directory only its
// owner may write, it is removed, not followed, and the program's own file takes the name; in
// one the group may write too, it stays as it is and the file is made in the private
// directory. What the name pointed to, or shared its content with, is left alone, and the
// open never waits.
TEST_F(PosixFiles, FreshFileNeverFollowsWhatHadTheName) {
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
  for (const bool group_writes : {false, true}) {
    for (const Planted& p : planted) {
      SCOPED_TRACE(std::string(p.name) + (group_writes ? ", the group may write" : ""));
      ASSERT_EQ(chdir(directory_.c_str()), 0);
      ASSERT_EQ(chmod(directory_.c_str(), group_writes ? 0770 : 0755), 0);
      ASSERT_EQ(p.plant("net_tree.tm1"), 0);
      struct stat planted_status {};
      ASSERT_EQ(lstat("net_tree.tm1", &planted_status), 0);
      PosixFileSystem file_system;
      WriteThrough([&](auto& writer) { return file_system.CreateFresh("net_tree.tm1", writer); },
                   "own");
      struct stat status {};
      ASSERT_EQ(lstat("net_tree.tm1", &status), 0);
      EXPECT_TRUE(S_ISREG(status.st_mode));
      EXPECT_EQ(status.st_nlink, 1u);
      EXPECT_EQ(ReadFile("net_tree.tm1"), "own");
      // The run directory's name: what was planted, or the program's own file.
      struct stat in_run_directory {};
      ASSERT_EQ(lstat((directory_ / "net_tree.tm1").c_str(), &in_run_directory), 0);
      const struct stat& expected = group_writes ? planted_status : status;
      EXPECT_EQ(in_run_directory.st_mode & S_IFMT, expected.st_mode & S_IFMT);
      EXPECT_EQ(in_run_directory.st_size, expected.st_size);
      EXPECT_EQ(in_run_directory.st_nlink, expected.st_nlink);
      EXPECT_EQ(ReadFile(directory_ / "elsewhere/target"), "precious");
      EXPECT_EQ(ReadFile(directory_ / "elsewhere/new"), "(missing)");
      ASSERT_EQ(file_system.Delete("net_tree.tm1"), 0);
      ASSERT_EQ(Release(file_system), 0);
      std::filesystem::remove(directory_ / "net_tree.tm1");
    }
  }
}

// An operator may publish the tree file as a link to a file elsewhere, or send it to a device.
TEST_F(PosixFiles, TreeFileIsWrittenThroughALinkAndToADevice) {
  ASSERT_EQ(mkdir("published", 0755), 0);
  WriteFile("published/report.txt", "last week's report");
  ASSERT_EQ(symlink("published/report.txt", "net_tree.txt"), 0);
  PosixFileSystem file_system;
  const auto create = [&](std::unique_ptr<ByteWriter>& writer) {
    const int error = file_system.OpenForWriting("net_tree.txt", writer);
    return error != 0 ? error : writer->Empty();
  };
  WriteThrough(create, "new");
  EXPECT_EQ(ReadFile("published/report.txt"), "new");

  ASSERT_EQ(unlink("net_tree.txt"), 0);
  ASSERT_EQ(symlink("/dev/null", "net_tree.txt"), 0);
  WriteThrough(create, "gone");
}

// Where others may write the run directory, a link that another user made could send the
// tree over any file this user may write: it is followed only when this user owns it.
TEST_F(PosixFiles, TreeFileLinkOfAnotherUserIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
  WriteFile("target", "kept");
  ASSERT_EQ(symlink("target", "net_tree.txt"), 0);
  ASSERT_EQ(lchown("net_tree.txt", 65534, 65534), 0);
  for (const bool group_writes : {false, true}) {
    SCOPED_TRACE(group_writes ? "the group may write" : "only the owner may write");
    ASSERT_EQ(chmod(directory_.c_str(), group_writes ? 0770 : 0755), 0);
    PosixFileSystem file_system;
    std::unique_ptr<ByteWriter> writer;
    EXPECT_EQ(file_system.OpenForWriting("net_tree.txt", writer),
              group_writes ? kLinkOfAnotherUser : 0);
    EXPECT_EQ(writer == nullptr, group_writes);
  }
  ASSERT_EQ(lchown("net_tree.txt", geteuid(), getegid()), 0);
  PosixFileSystem file_system;
  const auto create = [&](std::unique_ptr<ByteWriter>& writer) {
    const int error = file_system.OpenForWriting("net_tree.txt", writer);
    return error != 0 ? error : writer->Empty();
  };
  WriteThrough(create, "new");
  EXPECT_EQ(ReadFile("target"), "new");
}

// The lock is the run directory's: another holder keeps it, the tree file's name has nothing
// to do with it, and it lasts as long as the file system.
TEST_F(PosixFiles, RunDirectoryLockIsHeldUntilTheRunEnds) {
  WriteFile("net_tree.txt", "the other run's report");
  const int other_run = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other_run, 0);
  ASSERT_EQ(flock(other_run, LOCK_EX), 0);
  {
    PosixFileSystem file_system;
    EXPECT_EQ(file_system.LockRunDirectory(), kLockedElsewhere);
  }
  close(other_run);
  ASSERT_EQ(unlink("net_tree.txt"), 0);
  {
    PosixFileSystem file_system;
    ASSERT_EQ(file_system.LockRunDirectory(), 0);
    PosixFileSystem second_run;
    EXPECT_EQ(second_run.LockRunDirectory(), kLockedElsewhere);
  }
  PosixFileSystem next_run;
  EXPECT_EQ(next_run.LockRunDirectory(), 0);
}

// Only what a killed run can have left is removed: a directory of this user by the name that
// mkdtemp gives, of mode 0700, holding only regular files of the temporary files' names. Not
// a link of that name, a name of another shape, another mode, or a directory that holds
// anything else, such as a user's own ".net_tree.backup".
TEST_F(PosixFiles, OnlyProvablyStaleDirectoriesAreRemoved) {
  ASSERT_EQ(mkdir(".net_tree.Ab12Cd", 0700), 0);
  WriteFile(".net_tree.Ab12Cd/net_tree.tm1", "keys");
  WriteFile(".net_tree.Ab12Cd/net_tree.tm2", "sorted");
  ASSERT_EQ(mkdir(".net_tree.Empty0", 0700), 0);
  ASSERT_EQ(mkdir("elsewhere", 0755), 0);
  WriteFile("elsewhere/keep", "kept");
  ASSERT_EQ(symlink("elsewhere", ".net_tree.Link00"), 0);
  ASSERT_EQ(mkdir(".net_tree.longer1", 0700), 0);
  ASSERT_EQ(mkdir(".net_tree.a-b_cd", 0700), 0);
  ASSERT_EQ(mkdir(".net_tree.backup", 0700), 0);
  WriteFile(".net_tree.backup/net_tree.txt", "last year's tree");
  ASSERT_EQ(mkdir(".net_tree.Mode55", 0755), 0);
  WriteFile(".net_tree.Mode55/net_tree.tm1", "keys");
  ASSERT_EQ(mkdir(".net_tree.Inner0", 0700), 0);
  ASSERT_EQ(mkdir(".net_tree.Inner0/net_tree.tm1", 0700), 0);
  ASSERT_EQ(mkdir(".net_tree.Linked", 0700), 0);
  ASSERT_EQ(symlink("../elsewhere/keep", ".net_tree.Linked/net_tree.tm1"), 0);
  PosixFileSystem file_system;
  ASSERT_EQ(file_system.LockRunDirectory(), 0);
  file_system.RemoveStaleOwnDirectories();
  EXPECT_FALSE(std::filesystem::exists(".net_tree.Ab12Cd"));
  EXPECT_FALSE(std::filesystem::exists(".net_tree.Empty0"));
  EXPECT_TRUE(std::filesystem::is_symlink(".net_tree.Link00"));
  EXPECT_EQ(ReadFile("elsewhere/keep"), "kept");
  EXPECT_TRUE(std::filesystem::is_directory(".net_tree.longer1"));
  EXPECT_TRUE(std::filesystem::is_directory(".net_tree.a-b_cd"));
  EXPECT_EQ(ReadFile(".net_tree.backup/net_tree.txt"), "last year's tree");
  EXPECT_EQ(ReadFile(".net_tree.Mode55/net_tree.tm1"), "keys");
  EXPECT_TRUE(std::filesystem::is_directory(".net_tree.Inner0/net_tree.tm1"));
  EXPECT_TRUE(std::filesystem::is_symlink(".net_tree.Linked/net_tree.tm1"));
}

TEST_F(PosixFiles, TreeFileThatIsAFifoWithoutAReaderFailsAtOnce) {
  ASSERT_EQ(mkfifo("net_tree.txt", 0644), 0);
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  EXPECT_EQ(file_system.OpenForWriting("net_tree.txt", writer), ENXIO);
}

// A FIFO, a device or a socket is refused at once, without waiting for a writer or reading
// what a device would give without end.
TEST_F(PosixFiles, OnlyARegularFileIsRead) {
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

TEST_F(PosixFiles, ReadOnlyFileCannotBeCreated) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  WriteFile("net_tree.txt", "kept");
  ASSERT_EQ(chmod("net_tree.txt", 0444), 0);
  PosixFileSystem file_system;
  std::unique_ptr<ByteWriter> writer;
  EXPECT_EQ(file_system.OpenForWriting("net_tree.txt", writer), EACCES);
  EXPECT_EQ(ReadFile("net_tree.txt"), "kept");
}

TEST_F(PosixFiles, FilesReadTheLinesOfADiskFile) {
  WriteFile("bbslist.net", "first\r\n\nsecond\r\r\n!EOF");
  PosixFileSystem file_system;
  Files files(file_system);
  InputFile node_list = files.OpenForReading("bbslist.net", Site::kOpenNodeList);
  std::vector<std::string> lines;
  std::string line;
  while (node_list.ReadLine(line, Site::kReadNextNodeLine)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "!EOF"}));
  node_list.Close(Site::kCloseNodeList);
}

// What another process does to a file while it is read: it adds to it (the size changes),
// writes over it in place (the size stays, the modification time moves), or does that and sets
// the modification time back (only the time of the status change moves).
enum class Change { kAppended, kRewrittenInPlace, kRewrittenTimeSetBack };

const char* ChangeName(Change change) {
  switch (change) {
    case Change::kAppended:
      return "appended";
    case Change::kRewrittenInPlace:
      return "rewritten in place";
    case Change::kRewrittenTimeSetBack:
      return "rewritten, time set back";
  }
  return "";
}

// Written long ago, so that a write now moves its time whatever the clock's grain.
constexpr timespec kLongAgo[2] = {{946684800, 0}, {946684800, 0}};

timespec StatusChangeTime(const std::string& name) {
  struct stat status {};
  EXPECT_EQ(stat(name.c_str(), &status), 0);
  return status.st_ctim;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void ChangeFile(const std::string& name, Change change) {
  const timespec status_changed = StatusChangeTime(name);
  // The status-change time follows a clock that may tick only every few milliseconds; the
  // change is made again until it shows, as it would for a change made later.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int fd = open(name.c_str(), change == Change::kAppended ? O_WRONLY | O_APPEND : O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "x", 1), 1);
    close(fd);
    if (change == Change::kRewrittenTimeSetBack) {
      ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), kLongAgo, 0), 0);
    }
    if (!SameTime(StatusChangeTime(name), status_changed)) return;
    usleep(1'000);
  }
  FAIL() << "the status-change time never moved";
}

TEST_F(PosixFiles, FileWrittenWhileItIsReadIsSeenToHaveChanged) {
  for (const Change change :
       {Change::kAppended, Change::kRewrittenInPlace, Change::kRewrittenTimeSetBack}) {
    SCOPED_TRACE(ChangeName(change));
    WriteFile("bbslist.net", "first\r\n!EOF\r\n");
    ASSERT_EQ(utimensat(AT_FDCWD, "bbslist.net", kLongAgo, 0), 0);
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
