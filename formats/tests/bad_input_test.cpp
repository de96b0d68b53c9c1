// Pattern files that the program did not write: binary garbage, other
// encodings, huge files, paths that name no plain file. Loading one must
// neither crash nor hang, and must mean what assigning its first line means;
// a path that names something other than a readable file is an error.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include <sys/stat.h>

#include "engine/cube/cube_life.h"
#include "formats/files/file_safety.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

using namespace std::string_literals;

std::string AllAddresses() {
  std::string text;
  ForEachCell(TCubeLife(2), [&](const TCubeCell& aCell) { text += (text.empty() ? "" : ";") + AddressOf(aCell); });
  return text;
}

std::string RandomBytes(std::size_t aSize) {
  std::mt19937 random(20240613);
  std::string bytes(aSize, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Each valid address many times over, in no order, every fifth item bad.
std::string HundredThousandItems() {
  std::string text;
  for (int i = 0; i < 100'000; ++i) {
    const int cell = i * 37 % CellCountOfCube;
    text += i == 0 ? "" : ";";
    text += i % 5 == 4 ? "9,9,9"
                       : std::to_string(cell / 16) + ',' + std::to_string(cell / 4 % 4) + ',' +
                             std::to_string(cell % 4);
  }
  return text;
}

std::string Utf16(std::string_view anAscii, bool aBigEndian) {
  std::string bytes;
  for (const char c : anAscii) {
    bytes += aBigEndian ? '\0' : c;
    bytes += aBigEndian ? c : '\0';
  }
  return bytes;
}

std::string FirstLine(const std::string& aBytes) {
  std::string line = aBytes.substr(0, aBytes.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

class BadPatternFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Spoil(); }

  // A green cell and a red one that loading any file must clear.
  void Spoil() {
    FCube.SetPattern("2,2,2");
    FCube.Cell(3, 3, 3)->SetRed(true);
  }

  TTempDir FDir;
  TCubeLife FCube{2};
};

TEST_F(BadPatternFileTest, LoadingMeansAssigningTheFirstLine) {
  struct TCase {
    std::string_view Name;
    std::string Bytes;
    std::optional<std::string> Pattern;  // nullopt: whatever the first line gives as text
  };
  const std::string all = AllAddresses();
  const TCase cases[] = {
      {"binary garbage", RandomBytes(1 << 20), std::nullopt},
      {"NUL bytes count as blanks", "\0\0" "1,1,1\0;\0\0" "2,2,2\0\r\n0,0,0"s, "1,1,1;2,2,2"},
      {"no line end in 1 MB of garbage", std::string(1 << 20, '\xFF') + ";0,0,0", "0,0,0"},
      {"UTF-16 LE without a mark", Utf16("0,0,0;1,1,1\r\n", false), std::nullopt},
      {"UTF-16 BE with a mark", "\xFE\xFF" + Utf16("0,0,0;1,1,1\r\n", true), std::nullopt},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" "0,0,0;1,1,1\r\n", std::nullopt},
      {"100,000 items", HundredThousandItems() + "\r\n", all},
      {"10 MB after the first line", "1,1,1\r\n" + std::string(10u << 20, '7'), "1,1,1"},
  };
  const std::string name = FDir.File("bad.pattern");
  TCubeLife fromText(2);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Spoil();
    WriteBytes(name, c.Bytes);
    FCube.LoadPattern(name);
    fromText.SetPattern(FirstLine(c.Bytes));
    EXPECT_EQ(FCube.State(), fromText.State());  // red is cleared too
    if (c.Pattern) {
      EXPECT_EQ(FCube.Pattern(), *c.Pattern);
    }
  }
}

TEST_F(BadPatternFileTest, PathsThatNameNoPlainFileThrowNamingPathAndReason) {
  const std::string fifo = FDir.File("fifo.pattern");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string loop = FDir.File("loop.pattern");
  std::filesystem::create_symlink(loop, loop);
  const std::string plain = FDir.File("plain.pattern");
  WriteBytes(plain, "0,0,0\r\n");
  // Sparse files: their size costs no disk.
  const std::string huge = FDir.File("huge.pattern");
  WriteBytes(huge, "0,0,0\r\n");
  std::filesystem::resize_file(huge, std::uintmax_t{2} << 30);
  const std::string justTooLarge = FDir.File("just-too-large.pattern");
  WriteBytes(justTooLarge, "0,0,0\r\n");
  std::filesystem::resize_file(justTooLarge, MaxReadFileSize + 1);

  struct TCase {
    std::string Name;
    std::string_view Reason;
  };
  const TCase cases[] = {
      {FDir.Path().string(), "Is a directory"},
      // Opening the pipe would wait for a writer forever.
      {fifo, "is a pipe, not a plain file"},
      {"/dev/zero", "is a device, not a plain file"},
      {loop, "Too many levels of symbolic links"},
      {FDir.File(std::string(5000, 'n')), "File name too long"},
      {plain + "/inside", "Not a directory"},
      {huge, "is larger than 16 MB"},
      {justTooLarge, "is larger than 16 MB"},
  };
  const std::string before = FCube.State();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name.substr(0, 100));
    try {
      FCube.LoadPattern(c.Name);
      ADD_FAILURE() << "no error";
    } catch (const std::system_error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("Cannot read pattern file \"" + c.Name + '"'), std::string::npos) << message;
      EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
    }
    EXPECT_EQ(FCube.State(), before);
  }
}

TEST_F(BadPatternFileTest, AFileAtTheSizeLimitIsRead) {
  const std::string name = FDir.File("limit.pattern");
  WriteBytes(name, "1,1,1;2,2,2");  // and then NULs up to the limit, all on the first line
  std::filesystem::resize_file(name, MaxReadFileSize);
  FCube.LoadPattern(name);
  EXPECT_EQ(FCube.Pattern(), "1,1,1;2,2,2");
}

}  // namespace
}  // namespace tevix::testing
