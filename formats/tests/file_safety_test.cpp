// The one writer: what a write may replace (plain files and the targets of
// links, atomically), what it writes in place (pipes, devices) and what it
// refuses, with the reason, before a byte is written.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "formats/files/file_safety.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

namespace fs = std::filesystem;

class FileWriterTest : public ::testing::Test {
 protected:
  // The names in the folder, other than aKept: a temporary file left over
  // shows here.
  [[nodiscard]] std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FDir.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TTempDir FDir;
};

TEST_F(FileWriterTest, PlainFilesAndTheTargetsOfLinksAreReplacedWhole) {
  struct TCase {
    std::string_view Name;
    std::function<std::string(const TTempDir&)> Make;  // returns the path written to
    std::string_view Landed;                           // where the bytes must be, in the folder
    std::vector<std::string> Links;                    // paths that must still be links
  };
  const TCase cases[] = {
      {"a new name", [](const TTempDir& aDir) { return aDir.File("new.txt"); }, "new.txt", {}},
      {"a plain file",
       [](const TTempDir& aDir) {
         WriteBytes(aDir.File("old.txt"), "old bytes, longer than the new ones");
         return aDir.File("old.txt");
       },
       "old.txt",
       {}},
      {"a link to a plain file",
       [](const TTempDir& aDir) {
         WriteBytes(aDir.File("target.txt"), "old");
         fs::create_symlink("target.txt", aDir.File("link.txt"));
         return aDir.File("link.txt");
       },
       "target.txt",
       {"link.txt"}},
      {"a chain of links, one absolute, into a folder",
       [](const TTempDir& aDir) {
         fs::create_directory(aDir.File("sub"));
         WriteBytes(aDir.File("sub/target.txt"), "old");
         fs::create_symlink("target.txt", aDir.File("sub/inner"));
         fs::create_symlink(aDir.File("sub/inner"), aDir.File("outer"));
         return aDir.File("outer");
       },
       "sub/target.txt",
       {"outer", "sub/inner"}},
      {"a link to nothing yet",
       [](const TTempDir& aDir) {
         fs::create_symlink("made.txt", aDir.File("dangling"));
         return aDir.File("dangling");
       },
       "made.txt",
       {"dangling"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    const std::string path = c.Make(dir);
    WriteFileAtomically(path, "new", "test file");
    EXPECT_EQ(ReadBytes(dir.File(c.Landed)), "new");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File(c.Landed))));
    for (const std::string& link : c.Links) EXPECT_TRUE(fs::is_symlink(dir.File(link))) << link;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
      EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(FileWriterTest, AReplacedFileKeepsItsPermissions) {
  const std::string path = FDir.File("private.txt");
  WriteBytes(path, "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  WriteFileAtomically(path, "new");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileWriterTest, PipesAndDevicesAreWrittenInPlace) {
  // A pipe with a reader gets the bytes and stays a pipe, through a link too.
  const std::string fifo = FDir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("fifo", FDir.File("to-fifo"));
  for (const std::string& path : {fifo, FDir.File("to-fifo")}) {
    std::string received;
    std::thread reader([&] { received = ReadBytes(fifo); });
    CheckFileToWrite(path);  // opens nothing: the reader still waits for the bytes
    WriteFileAtomically(path, "through the pipe");
    reader.join();
    EXPECT_EQ(received, "through the pipe") << path;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
  }

  // A device stays a device; a failed write there is reported.
  std::vector<std::string> devices{"/dev/null"};
  const std::string null = FDir.File("null");
  if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) devices.push_back(null);
  for (const std::string& device : devices) {
    WriteFileAtomically(device, "gone");
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device))) << device;
  }
  try {
    WriteFileAtomically("/dev/full", "no room", "test file");
    ADD_FAILURE() << "wrote to /dev/full";
  } catch (const std::system_error& error) {
    EXPECT_STREQ(error.what(), "Cannot write test file \"/dev/full\": No space left on device");
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(FileWriterTest, WhatCannotBeReplacedIsRefusedBeforeAByteIsWritten) {
  fs::create_directory(FDir.File("folder"));
  WriteBytes(FDir.File("folder/kept"), "kept");
  fs::create_symlink("folder", FDir.File("to-folder"));
  WriteBytes(FDir.File("plain"), "plain");
  fs::create_symlink("loop", FDir.File("loop"));
  const std::string socketPath = FDir.File("socket");
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  fs::create_directory(FDir.File("read-only"));
  fs::permissions(FDir.File("read-only"), fs::perms::owner_read | fs::perms::owner_exec);

  struct TCase {
    std::string Path;
    std::string_view Reason;
  };
  std::vector<TCase> cases{
      {FDir.File("folder"), "Is a directory"},
      {FDir.File("to-folder"), "Is a directory"},
      {socketPath, "is a socket, not a plain file"},
      {FDir.File("missing/x.txt"), "No such file or directory"},
      {FDir.File("plain/x.txt"), "Not a directory"},
      {FDir.File("loop"), "Too many levels of symbolic links"},
      {FDir.File(std::string(300, 'n')), "File name too long"},
      {"", "No such file or directory"},
  };
  // The superuser writes into any folder.
  if (geteuid() != 0) cases.push_back({FDir.File("read-only/x.txt"), "Permission denied"});
  const std::vector<std::string> before = Names();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path.substr(0, 80));
    const std::string expected = "Cannot create test file \"" + c.Path + "\": " + std::string(c.Reason);
    for (const bool check : {true, false}) {
      try {
        if (check)
          CheckFileToWrite(c.Path, "test file");
        else
          WriteFileAtomically(c.Path, "new", "test file");
        ADD_FAILURE() << "not refused";
      } catch (const std::system_error& error) {
        EXPECT_EQ(error.what(), expected);
      }
    }
  }
  EXPECT_EQ(Names(), before);
  EXPECT_EQ(ReadBytes(FDir.File("folder/kept")), "kept");
  EXPECT_TRUE(fs::is_socket(fs::symlink_status(socketPath)));
  ::close(socket);
  fs::permissions(FDir.File("read-only"), fs::perms::owner_all);
}

TEST_F(FileWriterTest, AFileNotCommittedLeavesTheOldOne) {
  const std::string path = FDir.File("old.txt");
  WriteBytes(path, "old");
  {
    TOutputFile file(path);
    file.Write("half of the new");
    CheckFileToWrite(path);  // leaves nothing behind either
  }
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"old.txt"});

  TOutputFile file(path);
  file.Write("new, ");
  file.Write("in two parts");
  file.Commit();
  EXPECT_EQ(ReadBytes(path), "new, in two parts");
  EXPECT_EQ(Names(), std::vector<std::string>{"old.txt"});
}

}  // namespace
}  // namespace tevix::testing
