// Pattern files: one pattern text on the first line, written through the
// one writer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/cube/cube_life.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

class PatternFileTest : public ::testing::Test {
 protected:
  TCubeLife FCube{2};
  TTempDir FDir;
};

TEST_F(PatternFileTest, SaveWritesOneLineWithCrLf) {
  const std::string name = FDir.File("empty.pattern");
  FCube.SavePattern(name);
  EXPECT_EQ(ReadBytes(name), "\r\n");
  FCube.SetPattern(StartPattern);
  FCube.SavePattern(name);  // an existing file is emptied first
  EXPECT_EQ(ReadBytes(name), std::string(StartPattern) + "\r\n");
}

TEST_F(PatternFileTest, LoadReadsTheFirstLineOnly) {
  struct TCase {
    std::string_view Name;
    std::string_view Bytes;
    std::string_view Pattern;
  };
  const TCase cases[] = {
      {"CR LF", "0,0,1;2,2,2\r\n1,1,1\r\n", "0,0,1;2,2,2"},
      {"LF", "0,0,1;2,2,2\n1,1,1\n", "0,0,1;2,2,2"},
      {"no line end", "0,0,1;2,2,2", "0,0,1;2,2,2"},
      {"empty first line", "\n1,1,1\n", ""},
      {"empty first line CR LF", "\r\n1,1,1\r\n", ""},
      {"empty file", "", ""},
  };
  for (const TCase& c : cases) {
    const std::string name = FDir.File("load.pattern");
    WriteBytes(name, c.Bytes);
    FCube.SetState(FCube.State().replace(0, 1, "3"));
    FCube.LoadPattern(name);
    EXPECT_EQ(FCube.Pattern(), c.Pattern) << c.Name;
    EXPECT_FALSE(FCube.Cell(0, 0, 0)->Red()) << c.Name;
  }
}

TEST_F(PatternFileTest, SaveThenLoadRestoresGreenOnly) {
  const std::string name = FDir.File("round.pattern");
  FCube.SetPattern(StartPattern);
  FCube.SavePattern(name);
  TCubeLife other(2);
  other.SetPattern("4,0,0");
  other.Cell(4, 1, 1)->SetRed(true);
  other.LoadPattern(name);
  EXPECT_EQ(other.Pattern(), StartPattern);
  ForEachCell(other, [](const TCubeCell& aCell) { EXPECT_FALSE(aCell.Red()) << AddressOf(aCell); });
}

TEST_F(PatternFileTest, MissingFileChangesNothing) {
  FCube.SetPattern(StartPattern);
  EXPECT_NO_THROW(FCube.LoadPattern(FDir.File("no such file")));
  EXPECT_NO_THROW(FCube.LoadPattern(""));
  EXPECT_EQ(FCube.Pattern(), StartPattern);
}

TEST_F(PatternFileTest, UnwritablePathThrowsNamingTheFileAndTheReason) {
  struct TCase {
    std::string Name;
    std::string_view Message;
  };
  const TCase cases[] = {
      {FDir.Path().string(), "Is a directory"},
      {FDir.File("missing-folder/x.pattern"), "No such file or directory"},
      // A device is written in place: renaming over it would replace it.
      {"/dev/full", "No space left on device"},
  };
  for (const TCase& c : cases) {
    try {
      FCube.SavePattern(c.Name);
      ADD_FAILURE() << "no error for " << c.Name;
    } catch (const std::system_error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("pattern file \"" + c.Name + '"'), std::string::npos) << message;
      EXPECT_NE(message.find(c.Message), std::string::npos) << message;
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(FDir.Path())) << "no temporary file is left behind";
}

TEST_F(PatternFileTest, SaveReplacesTheFileBehindALinkAndKeepsItsMode) {
  namespace fs = std::filesystem;
  const std::string file = FDir.File("real.pattern");
  const std::string link = FDir.File("link.pattern");
  WriteBytes(file, "old\r\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(file, link);
  FCube.SetPattern("1,2,3");
  FCube.SavePattern(link);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(file), "1,2,3\r\n");
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir.Path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace tevix::testing
